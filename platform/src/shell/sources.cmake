target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/shell/registry.cpp
  ${QXWIN_SRC}/shell/registry_file.cpp
  ${QXWIN_SRC}/shell/registry_store.cpp
  ${QXWIN_SRC}/shell/shell_files.cpp
)
