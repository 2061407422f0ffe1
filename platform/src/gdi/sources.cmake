target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/gdi/dc.cpp
  ${QXWIN_SRC}/gdi/dib.cpp
  ${QXWIN_SRC}/gdi/objects.cpp
  ${QXWIN_SRC}/gdi/primitives.cpp
  ${QXWIN_SRC}/gdi/raster_ops.cpp
  ${QXWIN_SRC}/gdi/regions.cpp
)
