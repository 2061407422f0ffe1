// modal_loop.h - the nested message loop of dialogs and message boxes. While it runs, its owner
// is disabled (no input reaches it) and every other window goes on as usual: posted messages,
// painting and timers are delivered by the same queue. WM_QUIT ends the loop and is posted
// again, so the program's own loop ends too, as Windows does.
#pragma once

#include <windows.h>

#include <functional>

namespace qx::user {

class ModalLoop {
  public:
    // owner may be null; it is disabled now and enabled again (and activated) when the loop is
    // left, if it was enabled before.
    explicit ModalLoop(HWND owner);
    ~ModalLoop();
    ModalLoop(const ModalLoop &) = delete;
    ModalLoop &operator=(const ModalLoop &) = delete;

    // Runs until end() or WM_QUIT. pre_translate sees each message first and returns true when
    // it handled it (a dialog's keyboard navigation); others are translated and dispatched.
    // Returns the result given to end(), or quit_result when WM_QUIT came.
    int run(const std::function<bool(MSG &)> &pre_translate, int quit_result);
    void end(int result);
    bool ended() const { return ended_; }

  private:
    HWND owner_;
    bool owner_was_enabled_ = false;
    bool ended_ = false;
    int result_ = 0;
};

} // namespace qx::user
