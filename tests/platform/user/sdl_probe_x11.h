// sdl_probe_x11.h - what the probe does on X11 itself.
#pragma once

void send_to_a_window_that_is_gone();
