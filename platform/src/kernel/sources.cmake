target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/kernel/codepage.cpp
  ${QXWIN_SRC}/kernel/loader.cpp
)
