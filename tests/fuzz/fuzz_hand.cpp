// Fuzz target: any bytes as Hand.dat, over the test keyboard, attached and drawn: the resting
// hands and the key pairs with their reaching hands.

#include "fuzz_keyboard_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::vector<uint8_t> keyboard = qxtest::KeyboardImage{}.Bytes();
    qxfuzz::RunKeyboard(keyboard, std::vector<uint8_t>(data, data + size));
    return 0;
}
