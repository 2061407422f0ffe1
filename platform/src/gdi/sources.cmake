find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)

target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/gdi/dc.cpp
  ${QXWIN_SRC}/gdi/dib.cpp
  ${QXWIN_SRC}/gdi/fonts.cpp
  ${QXWIN_SRC}/gdi/layout_log.cpp
  ${QXWIN_SRC}/gdi/objects.cpp
  ${QXWIN_SRC}/gdi/primitives.cpp
  ${QXWIN_SRC}/gdi/raster_ops.cpp
  ${QXWIN_SRC}/gdi/regions.cpp
  ${QXWIN_SRC}/gdi/text.cpp
)
target_link_libraries(qxwin PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
# The pixel loops of block transfers and DIBs are worth the compiler's vectoriser.
set_source_files_properties(${QXWIN_SRC}/gdi/raster_ops.cpp ${QXWIN_SRC}/gdi/dib.cpp
                            PROPERTIES COMPILE_OPTIONS "-O3")
