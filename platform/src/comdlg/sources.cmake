# The open and save file dialogs, built on the dialog manager.
target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/comdlg/file_dialog.cpp
)
