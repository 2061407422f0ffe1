# Dialogs from templates, the predefined controls and message boxes (dialog/), with the test
# API's part for driving them (platform/testing).
target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/dialog/button.cpp
  ${QXWIN_SRC}/dialog/controls.cpp
  ${QXWIN_SRC}/dialog/dialog_manager.cpp
  ${QXWIN_SRC}/dialog/draw95.cpp
  ${QXWIN_SRC}/dialog/edit.cpp
  ${QXWIN_SRC}/dialog/list_box.cpp
  ${QXWIN_SRC}/dialog/message_box.cpp
  ${QXWIN_SRC}/dialog/scroll_bar.cpp
  ${QXWIN_SRC}/dialog/static_control.cpp
  ${QXWIN_SRC}/../testing/dialog_testing.cpp
)
