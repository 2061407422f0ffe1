// modal_loop.cpp - the nested loop of modal windows.

#include "user/modal_loop.h"
#include "user/user_private.h"

namespace qx::user {

ModalLoop::ModalLoop(HWND owner) : owner_(owner) {
    if (owner_ != nullptr && IsWindow(owner_)) {
        owner_was_enabled_ = IsWindowEnabled(owner_) != FALSE;
        EnableWindow(owner_, FALSE);
    }
}

ModalLoop::~ModalLoop() {
    if (owner_ != nullptr && owner_was_enabled_ && window_get(owner_) != nullptr) {
        EnableWindow(owner_, TRUE);
        SetActiveWindow(owner_);
    }
}

int ModalLoop::run(const std::function<bool(MSG &)> &pre_translate, int quit_result) {
    MSG msg{};
    while (!ended_) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return quit_result;
        }
        if (got < 0)
            return quit_result;
        if (pre_translate && pre_translate(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return result_;
}

void ModalLoop::end(int result) {
    ended_ = true;
    result_ = result;
    // The loop may be waiting: a null message wakes it to see that it has ended.
    PostMessageA(nullptr, WM_NULL, 0, 0);
}

} // namespace qx::user
