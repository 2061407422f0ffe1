// Fuzz target: any bytes as KeyBoard.dat, with the test hands, attached and drawn: the keyboard
// with and without hands and the key pairs of every kind of label.

#include "fuzz_keyboard_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::vector<uint8_t> hands = qxtest::HandImage{}.Bytes();
    qxfuzz::RunKeyboard(std::vector<uint8_t>(data, data + size), hands);
    return 0;
}
