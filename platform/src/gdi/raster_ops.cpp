// raster_ops.cpp - block transfers: BitBlt and PatBlt with any ternary raster operation,
// evaluated from the operation's truth table, and the colour <-> monochrome rules of a transfer.

#include "gdi/gdi_private.h"
#include "gdi/layout_log.h"

#include <algorithm>
#include <cstring>

namespace qx::gdi {
namespace {

// The high word's low byte of a raster operation code is its truth table: bit (P<<2 | S<<1 | D)
// is the result for pattern bit P, source bit S and destination bit D. Each operation is that
// sum of minterms, folded by the compiler into a row loop over whole 32-bit pixels.
template <unsigned R> inline uint32_t rop3(uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    if constexpr ((R & 0x01) != 0)
        r |= ~p & ~s & ~d;
    if constexpr ((R & 0x02) != 0)
        r |= ~p & ~s & d;
    if constexpr ((R & 0x04) != 0)
        r |= ~p & s & ~d;
    if constexpr ((R & 0x08) != 0)
        r |= ~p & s & d;
    if constexpr ((R & 0x10) != 0)
        r |= p & ~s & ~d;
    if constexpr ((R & 0x20) != 0)
        r |= p & ~s & d;
    if constexpr ((R & 0x40) != 0)
        r |= p & s & ~d;
    if constexpr ((R & 0x80) != 0)
        r |= p & s & d;
    return r;
}

template <unsigned R> void rop_row(uint32_t *d, const uint32_t *s, uint32_t p, int n) {
    for (int i = 0; i < n; ++i)
        d[i] = rop3<R>(p, s[i], d[i]) & rgb_mask;
}

// Every ternary raster operation, each with its shortest expression over P, S and D.
constexpr RopRow raster_ops[256] = {
    rop_row<0x00>, /* 0x00  0 */
    rop_row<0x01>, /* 0x01  ~(P|(S|D)) */
    rop_row<0x02>, /* 0x02  D&~(P|S) */
    rop_row<0x03>, /* 0x03  ~(P|S) */
    rop_row<0x04>, /* 0x04  S&~(P|D) */
    rop_row<0x05>, /* 0x05  ~(P|D) */
    rop_row<0x06>, /* 0x06  ~P&(S^D) */
    rop_row<0x07>, /* 0x07  ~(P|(S&D)) */
    rop_row<0x08>, /* 0x08  S&(D&~P) */
    rop_row<0x09>, /* 0x09  ~(P|(S^D)) */
    rop_row<0x0A>, /* 0x0A  D&~P */
    rop_row<0x0B>, /* 0x0B  ~(P|(S&~D)) */
    rop_row<0x0C>, /* 0x0C  S&~P */
    rop_row<0x0D>, /* 0x0D  ~(P|(D&~S)) */
    rop_row<0x0E>, /* 0x0E  ~P&(S|D) */
    rop_row<0x0F>, /* 0x0F  ~P */
    rop_row<0x10>, /* 0x10  P&~(S|D) */
    rop_row<0x11>, /* 0x11  ~(S|D) */
    rop_row<0x12>, /* 0x12  ~S&(P^D) */
    rop_row<0x13>, /* 0x13  ~(S|(P&D)) */
    rop_row<0x14>, /* 0x14  ~D&(P^S) */
    rop_row<0x15>, /* 0x15  ~(D|(P&S)) */
    rop_row<0x16>, /* 0x16  P^((P&S)|(S^D)) */
    rop_row<0x17>, /* 0x17  ~(P^((P^S)&(P^D))) */
    rop_row<0x18>, /* 0x18  (P^S)&(P^D) */
    rop_row<0x19>, /* 0x19  ~((P&S)|(S^D)) */
    rop_row<0x1A>, /* 0x1A  P^(D|(P&S)) */
    rop_row<0x1B>, /* 0x1B  ~(S^(D&(P^S))) */
    rop_row<0x1C>, /* 0x1C  P^(S|(P&D)) */
    rop_row<0x1D>, /* 0x1D  ~(D^(S&(P^D))) */
    rop_row<0x1E>, /* 0x1E  P^(S|D) */
    rop_row<0x1F>, /* 0x1F  ~(P&(S|D)) */
    rop_row<0x20>, /* 0x20  P&(D&~S) */
    rop_row<0x21>, /* 0x21  ~(S|(P^D)) */
    rop_row<0x22>, /* 0x22  D&~S */
    rop_row<0x23>, /* 0x23  ~(S|(P&~D)) */
    rop_row<0x24>, /* 0x24  (P^S)&(S^D) */
    rop_row<0x25>, /* 0x25  ~((P&S)|(P^D)) */
    rop_row<0x26>, /* 0x26  S^(D|(P&S)) */
    rop_row<0x27>, /* 0x27  ~(P^(D&(P^S))) */
    rop_row<0x28>, /* 0x28  D&(P^S) */
    rop_row<0x29>, /* 0x29  ~(P^(S^(D|(P&S)))) */
    rop_row<0x2A>, /* 0x2A  D&~(P&S) */
    rop_row<0x2B>, /* 0x2B  ~(P^((P^S)&(S^D))) */
    rop_row<0x2C>, /* 0x2C  S^(P&(S|D)) */
    rop_row<0x2D>, /* 0x2D  P^(S|~D) */
    rop_row<0x2E>, /* 0x2E  P^(S|(P^D)) */
    rop_row<0x2F>, /* 0x2F  ~(P&(S|~D)) */
    rop_row<0x30>, /* 0x30  P&~S */
    rop_row<0x31>, /* 0x31  ~(S|(D&~P)) */
    rop_row<0x32>, /* 0x32  ~S&(P|D) */
    rop_row<0x33>, /* 0x33  ~S */
    rop_row<0x34>, /* 0x34  S^(P|(S&D)) */
    rop_row<0x35>, /* 0x35  ~(D^(P&(S^D))) */
    rop_row<0x36>, /* 0x36  S^(P|D) */
    rop_row<0x37>, /* 0x37  ~(S&(P|D)) */
    rop_row<0x38>, /* 0x38  P^(S&(P|D)) */
    rop_row<0x39>, /* 0x39  S^(P|~D) */
    rop_row<0x3A>, /* 0x3A  S^(P|(S^D)) */
    rop_row<0x3B>, /* 0x3B  ~(S&(P|~D)) */
    rop_row<0x3C>, /* 0x3C  P^S */
    rop_row<0x3D>, /* 0x3D  P^(S|~(P|D)) */
    rop_row<0x3E>, /* 0x3E  P^(S|(D&~P)) */
    rop_row<0x3F>, /* 0x3F  ~(P&S) */
    rop_row<0x40>, /* 0x40  P&(S&~D) */
    rop_row<0x41>, /* 0x41  ~(D|(P^S)) */
    rop_row<0x42>, /* 0x42  (P^D)&(S^D) */
    rop_row<0x43>, /* 0x43  ~((P^S)|(P&D)) */
    rop_row<0x44>, /* 0x44  S&~D */
    rop_row<0x45>, /* 0x45  ~(D|(P&~S)) */
    rop_row<0x46>, /* 0x46  D^(S|(P&D)) */
    rop_row<0x47>, /* 0x47  ~(P^(S&(P^D))) */
    rop_row<0x48>, /* 0x48  S&(P^D) */
    rop_row<0x49>, /* 0x49  ~(P^(D^(S|(P&D)))) */
    rop_row<0x4A>, /* 0x4A  D^(P&(S|D)) */
    rop_row<0x4B>, /* 0x4B  P^(D|~S) */
    rop_row<0x4C>, /* 0x4C  S&~(P&D) */
    rop_row<0x4D>, /* 0x4D  ~(P^((P^D)&(S^D))) */
    rop_row<0x4E>, /* 0x4E  P^(D|(P^S)) */
    rop_row<0x4F>, /* 0x4F  ~(P&(D|~S)) */
    rop_row<0x50>, /* 0x50  P&~D */
    rop_row<0x51>, /* 0x51  ~(D|(S&~P)) */
    rop_row<0x52>, /* 0x52  D^(P|(S&D)) */
    rop_row<0x53>, /* 0x53  ~(S^(P&(S^D))) */
    rop_row<0x54>, /* 0x54  ~D&(P|S) */
    rop_row<0x55>, /* 0x55  ~D */
    rop_row<0x56>, /* 0x56  D^(P|S) */
    rop_row<0x57>, /* 0x57  ~(D&(P|S)) */
    rop_row<0x58>, /* 0x58  P^(D&(P|S)) */
    rop_row<0x59>, /* 0x59  D^(P|~S) */
    rop_row<0x5A>, /* 0x5A  P^D */
    rop_row<0x5B>, /* 0x5B  P^(D|~(P|S)) */
    rop_row<0x5C>, /* 0x5C  D^(P|(S^D)) */
    rop_row<0x5D>, /* 0x5D  ~(D&(P|~S)) */
    rop_row<0x5E>, /* 0x5E  P^(D|(S&~P)) */
    rop_row<0x5F>, /* 0x5F  ~(P&D) */
    rop_row<0x60>, /* 0x60  P&(S^D) */
    rop_row<0x61>, /* 0x61  ~(S^(D^(P|(S&D)))) */
    rop_row<0x62>, /* 0x62  D^(S&(P|D)) */
    rop_row<0x63>, /* 0x63  S^(D|~P) */
    rop_row<0x64>, /* 0x64  S^(D&(P|S)) */
    rop_row<0x65>, /* 0x65  D^(S|~P) */
    rop_row<0x66>, /* 0x66  S^D */
    rop_row<0x67>, /* 0x67  S^(D|~(P|S)) */
    rop_row<0x68>, /* 0x68  (P&S)^(D&(P|S)) */
    rop_row<0x69>, /* 0x69  ~(P^(S^D)) */
    rop_row<0x6A>, /* 0x6A  D^(P&S) */
    rop_row<0x6B>, /* 0x6B  ~(P^(S^(D&(P|S)))) */
    rop_row<0x6C>, /* 0x6C  S^(P&D) */
    rop_row<0x6D>, /* 0x6D  ~(P^(D^(S&(P|D)))) */
    rop_row<0x6E>, /* 0x6E  S^(D&(P|~S)) */
    rop_row<0x6F>, /* 0x6F  ~P|(S^D) */
    rop_row<0x70>, /* 0x70  P&~(S&D) */
    rop_row<0x71>, /* 0x71  ~(P^((P^S)|(P^D))) */
    rop_row<0x72>, /* 0x72  S^(D|(P^S)) */
    rop_row<0x73>, /* 0x73  ~(S&(D|~P)) */
    rop_row<0x74>, /* 0x74  D^(S|(P^D)) */
    rop_row<0x75>, /* 0x75  ~(D&(S|~P)) */
    rop_row<0x76>, /* 0x76  S^(D|(P&~S)) */
    rop_row<0x77>, /* 0x77  ~(S&D) */
    rop_row<0x78>, /* 0x78  P^(S&D) */
    rop_row<0x79>, /* 0x79  ~(S^(D^(P&(S|D)))) */
    rop_row<0x7A>, /* 0x7A  P^(D&(S|~P)) */
    rop_row<0x7B>, /* 0x7B  ~S|(P^D) */
    rop_row<0x7C>, /* 0x7C  P^(S&(D|~P)) */
    rop_row<0x7D>, /* 0x7D  ~D|(P^S) */
    rop_row<0x7E>, /* 0x7E  (P^S)|(P^D) */
    rop_row<0x7F>, /* 0x7F  ~(P&(S&D)) */
    rop_row<0x80>, /* 0x80  P&(S&D) */
    rop_row<0x81>, /* 0x81  ~((P^S)|(P^D)) */
    rop_row<0x82>, /* 0x82  D&~(P^S) */
    rop_row<0x83>, /* 0x83  ~(P^(S&(D|~P))) */
    rop_row<0x84>, /* 0x84  S&~(P^D) */
    rop_row<0x85>, /* 0x85  ~(P^(D&(S|~P))) */
    rop_row<0x86>, /* 0x86  S^(D^(P&(S|D))) */
    rop_row<0x87>, /* 0x87  ~(P^(S&D)) */
    rop_row<0x88>, /* 0x88  S&D */
    rop_row<0x89>, /* 0x89  ~(S^(D|(P&~S))) */
    rop_row<0x8A>, /* 0x8A  D&(S|~P) */
    rop_row<0x8B>, /* 0x8B  ~(D^(S|(P^D))) */
    rop_row<0x8C>, /* 0x8C  S&(D|~P) */
    rop_row<0x8D>, /* 0x8D  ~(S^(D|(P^S))) */
    rop_row<0x8E>, /* 0x8E  P^((P^S)|(P^D)) */
    rop_row<0x8F>, /* 0x8F  ~P|(S&D) */
    rop_row<0x90>, /* 0x90  P&~(S^D) */
    rop_row<0x91>, /* 0x91  ~(S^(D&(P|~S))) */
    rop_row<0x92>, /* 0x92  P^(D^(S&(P|D))) */
    rop_row<0x93>, /* 0x93  ~(S^(P&D)) */
    rop_row<0x94>, /* 0x94  P^(S^(D&(P|S))) */
    rop_row<0x95>, /* 0x95  ~(D^(P&S)) */
    rop_row<0x96>, /* 0x96  P^(S^D) */
    rop_row<0x97>, /* 0x97  ~((P&S)^(D&(P|S))) */
    rop_row<0x98>, /* 0x98  S^(~D&(P|S)) */
    rop_row<0x99>, /* 0x99  ~(S^D) */
    rop_row<0x9A>, /* 0x9A  D^(P&~S) */
    rop_row<0x9B>, /* 0x9B  ~(S^(D&(P|S))) */
    rop_row<0x9C>, /* 0x9C  S^(P&~D) */
    rop_row<0x9D>, /* 0x9D  ~(D^(S&(P|D))) */
    rop_row<0x9E>, /* 0x9E  S^(D^(P|(S&D))) */
    rop_row<0x9F>, /* 0x9F  ~(P&(S^D)) */
    rop_row<0xA0>, /* 0xA0  P&D */
    rop_row<0xA1>, /* 0xA1  ~(P^(D|(S&~P))) */
    rop_row<0xA2>, /* 0xA2  D&(P|~S) */
    rop_row<0xA3>, /* 0xA3  ~(D^(P|(S^D))) */
    rop_row<0xA4>, /* 0xA4  P^(~D&(P|S)) */
    rop_row<0xA5>, /* 0xA5  ~(P^D) */
    rop_row<0xA6>, /* 0xA6  D^(S&~P) */
    rop_row<0xA7>, /* 0xA7  ~(P^(D&(P|S))) */
    rop_row<0xA8>, /* 0xA8  D&(P|S) */
    rop_row<0xA9>, /* 0xA9  ~(D^(P|S)) */
    rop_row<0xAA>, /* 0xAA  D */
    rop_row<0xAB>, /* 0xAB  D|~(P|S) */
    rop_row<0xAC>, /* 0xAC  S^(P&(S^D)) */
    rop_row<0xAD>, /* 0xAD  ~(D^(P|(S&D))) */
    rop_row<0xAE>, /* 0xAE  D|(S&~P) */
    rop_row<0xAF>, /* 0xAF  D|~P */
    rop_row<0xB0>, /* 0xB0  P&(D|~S) */
    rop_row<0xB1>, /* 0xB1  ~(P^(D|(P^S))) */
    rop_row<0xB2>, /* 0xB2  P^((P^D)&(S^D)) */
    rop_row<0xB3>, /* 0xB3  ~S|(P&D) */
    rop_row<0xB4>, /* 0xB4  P^(S&~D) */
    rop_row<0xB5>, /* 0xB5  ~(D^(P&(S|D))) */
    rop_row<0xB6>, /* 0xB6  P^(D^(S|(P&D))) */
    rop_row<0xB7>, /* 0xB7  ~(S&(P^D)) */
    rop_row<0xB8>, /* 0xB8  P^(S&(P^D)) */
    rop_row<0xB9>, /* 0xB9  ~(D^(S|(P&D))) */
    rop_row<0xBA>, /* 0xBA  D|(P&~S) */
    rop_row<0xBB>, /* 0xBB  D|~S */
    rop_row<0xBC>, /* 0xBC  (P^S)|(P&D) */
    rop_row<0xBD>, /* 0xBD  ~((P^D)&(S^D)) */
    rop_row<0xBE>, /* 0xBE  D|(P^S) */
    rop_row<0xBF>, /* 0xBF  D|~(P&S) */
    rop_row<0xC0>, /* 0xC0  P&S */
    rop_row<0xC1>, /* 0xC1  ~(P^(S|(D&~P))) */
    rop_row<0xC2>, /* 0xC2  P^(~S&(P|D)) */
    rop_row<0xC3>, /* 0xC3  ~(P^S) */
    rop_row<0xC4>, /* 0xC4  S&(P|~D) */
    rop_row<0xC5>, /* 0xC5  ~(S^(P|(S^D))) */
    rop_row<0xC6>, /* 0xC6  S^(D&~P) */
    rop_row<0xC7>, /* 0xC7  ~(P^(S&(P|D))) */
    rop_row<0xC8>, /* 0xC8  S&(P|D) */
    rop_row<0xC9>, /* 0xC9  ~(S^(P|D)) */
    rop_row<0xCA>, /* 0xCA  D^(P&(S^D)) */
    rop_row<0xCB>, /* 0xCB  ~(S^(P|(S&D))) */
    rop_row<0xCC>, /* 0xCC  S */
    rop_row<0xCD>, /* 0xCD  S|~(P|D) */
    rop_row<0xCE>, /* 0xCE  S|(D&~P) */
    rop_row<0xCF>, /* 0xCF  S|~P */
    rop_row<0xD0>, /* 0xD0  P&(S|~D) */
    rop_row<0xD1>, /* 0xD1  ~(P^(S|(P^D))) */
    rop_row<0xD2>, /* 0xD2  P^(D&~S) */
    rop_row<0xD3>, /* 0xD3  ~(S^(P&(S|D))) */
    rop_row<0xD4>, /* 0xD4  P^((P^S)&(S^D)) */
    rop_row<0xD5>, /* 0xD5  ~D|(P&S) */
    rop_row<0xD6>, /* 0xD6  P^(S^(D|(P&S))) */
    rop_row<0xD7>, /* 0xD7  ~(D&(P^S)) */
    rop_row<0xD8>, /* 0xD8  P^(D&(P^S)) */
    rop_row<0xD9>, /* 0xD9  ~(S^(D|(P&S))) */
    rop_row<0xDA>, /* 0xDA  (P&S)|(P^D) */
    rop_row<0xDB>, /* 0xDB  ~((P^S)&(S^D)) */
    rop_row<0xDC>, /* 0xDC  S|(P&~D) */
    rop_row<0xDD>, /* 0xDD  S|~D */
    rop_row<0xDE>, /* 0xDE  S|(P^D) */
    rop_row<0xDF>, /* 0xDF  S|~(P&D) */
    rop_row<0xE0>, /* 0xE0  P&(S|D) */
    rop_row<0xE1>, /* 0xE1  ~(P^(S|D)) */
    rop_row<0xE2>, /* 0xE2  D^(S&(P^D)) */
    rop_row<0xE3>, /* 0xE3  ~(P^(S|(P&D))) */
    rop_row<0xE4>, /* 0xE4  S^(D&(P^S)) */
    rop_row<0xE5>, /* 0xE5  ~(P^(D|(P&S))) */
    rop_row<0xE6>, /* 0xE6  (P&S)|(S^D) */
    rop_row<0xE7>, /* 0xE7  ~((P^S)&(P^D)) */
    rop_row<0xE8>, /* 0xE8  P^((P^S)&(P^D)) */
    rop_row<0xE9>, /* 0xE9  ~(P^((P&S)|(S^D))) */
    rop_row<0xEA>, /* 0xEA  D|(P&S) */
    rop_row<0xEB>, /* 0xEB  D|~(P^S) */
    rop_row<0xEC>, /* 0xEC  S|(P&D) */
    rop_row<0xED>, /* 0xED  S|~(P^D) */
    rop_row<0xEE>, /* 0xEE  S|D */
    rop_row<0xEF>, /* 0xEF  S|(D|~P) */
    rop_row<0xF0>, /* 0xF0  P */
    rop_row<0xF1>, /* 0xF1  P|~(S|D) */
    rop_row<0xF2>, /* 0xF2  P|(D&~S) */
    rop_row<0xF3>, /* 0xF3  P|~S */
    rop_row<0xF4>, /* 0xF4  P|(S&~D) */
    rop_row<0xF5>, /* 0xF5  P|~D */
    rop_row<0xF6>, /* 0xF6  P|(S^D) */
    rop_row<0xF7>, /* 0xF7  P|~(S&D) */
    rop_row<0xF8>, /* 0xF8  P|(S&D) */
    rop_row<0xF9>, /* 0xF9  P|~(S^D) */
    rop_row<0xFA>, /* 0xFA  P|D */
    rop_row<0xFB>, /* 0xFB  P|(D|~S) */
    rop_row<0xFC>, /* 0xFC  P|S */
    rop_row<0xFD>, /* 0xFD  P|(S|~D) */
    rop_row<0xFE>, /* 0xFE  P|(S|D) */
    rop_row<0xFF>, /* 0xFF  1 */
};

bool uses_source(unsigned rop) {
    return (((rop >> 2) ^ rop) & 0x33) != 0;
}
bool uses_pattern(unsigned rop) {
    return (((rop >> 4) ^ rop) & 0x0F) != 0;
}

struct Area {
    int x, y, width, height;
};

// A rectangle given by a corner and a signed size, as BitBlt and PatBlt take it. A negative
// size reaches back from the pixel after the corner: x = 10, width = -6 covers 5 to 10.
Area normalized(int x, int y, int width, int height) {
    int64_t x0 = x, x1 = int64_t{x} + width, y0 = y, y1 = int64_t{y} + height;
    if (width < 0) {
        x0 = x1 + 1;
        x1 = int64_t{x} + 1;
    }
    if (height < 0) {
        y0 = y1 + 1;
        y1 = int64_t{y} + 1;
    }
    auto cut = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    return {cut(x0), cut(y0), cut(x1) - cut(x0), cut(y1) - cut(y0)};
}

// The source row converted to the destination's format.
struct SourceConversion {
    enum { none, mono_to_color, color_to_mono } kind = none;
    uint32_t zero_pixel = 0, one_pixel = 0; // mono to colour: text and background colours
    uint32_t background = 0;                // colour to mono: the source's background pixel
};

void convert_row(const SourceConversion &conv, const uint32_t *in, uint32_t *out, int n) {
    switch (conv.kind) {
    case SourceConversion::none:
        std::memcpy(out, in, sizeof(uint32_t) * static_cast<size_t>(n));
        break;
    case SourceConversion::mono_to_color:
        for (int i = 0; i < n; ++i)
            out[i] = in[i] ? conv.one_pixel : conv.zero_pixel;
        break;
    case SourceConversion::color_to_mono:
        for (int i = 0; i < n; ++i)
            out[i] = in[i] == conv.background ? mono_white : 0;
        break;
    }
}

} // namespace

RopRow gdi_rop_row(unsigned code) {
    return raster_ops[code & 0xFF];
}
bool gdi_rop_uses_source(unsigned code) {
    return uses_source(code);
}
bool gdi_rop_uses_pattern(unsigned code) {
    return uses_pattern(code);
}

bool gdi_pattern(const Dc &dc, const Canvas &canvas, BrushPattern &pattern) {
    const Brush *brush = gdi_get<Brush>(dc.brush);
    if (brush == nullptr || brush->null)
        return false;
    pattern = gdi_brush_pattern(canvas, brush->color);
    return true;
}

void gdi_rop_row_pattern(RopRow op, uint32_t *d, const uint32_t *s, const BrushPattern &pattern,
                         int x, int y, int n) {
    if (pattern.solid) {
        op(d, s, pattern.pixel, n);
        return;
    }
    for (int i = 0; i < n; ++i)
        op(d + i, s + i, pattern.at(x + i, y), 1);
}

} // namespace qx::gdi

using namespace qx::gdi;

extern "C" {

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    Dc *context = gdi_dc(dc);
    const unsigned code = (rop >> 16) & 0xFF;
    if (context == nullptr || uses_source(code))
        return FALSE;
    const Target target = gdi_target(*context);
    BrushPattern pattern;
    if (uses_pattern(code) && !gdi_pattern(*context, target.canvas, pattern))
        return TRUE;
    const Area area = normalized(x, y, width, height);
    if (code == 0xF0 || code == 0x00 || code == 0xFF) // PATCOPY, BLACKNESS, WHITENESS
        gdi_layout_cover(target.canvas.pixels,
                         {area.x, area.y, area.x + area.width, area.y + area.height});
    const RopRow row_op = raster_ops[code];
    std::vector<uint32_t> unused;
    for (const RECT &r : target.visible) {
        const int x0 = std::max<int>(area.x, r.left),
                  x1 = std::min<int>(area.x + area.width, r.right);
        const int y0 = std::max<int>(area.y, r.top),
                  y1 = std::min<int>(area.y + area.height, r.bottom);
        if (x0 >= x1 || y0 >= y1)
            continue;
        unused.resize(static_cast<size_t>(x1 - x0));
        for (int row = y0; row < y1; ++row)
            gdi_rop_row_pattern(row_op, target.canvas.row(row) + x0, unused.data(), pattern, x0,
                                row, x1 - x0);
    }
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                   DWORD rop) {
    const unsigned code = (rop >> 16) & 0xFF;
    if (!uses_source(code))
        return PatBlt(dst, x, y, width, height, rop);
    Dc *to = gdi_dc(dst);
    Dc *from = gdi_dc(src);
    if (to == nullptr || from == nullptr)
        return FALSE;
    const Target target = gdi_target(*to);
    const Canvas source = gdi_target(*from).canvas;
    BrushPattern pattern;
    if (uses_pattern(code) && !gdi_pattern(*to, target.canvas, pattern))
        return TRUE;

    SourceConversion conv;
    if (source.mono() && !target.canvas.mono()) {
        conv.kind = SourceConversion::mono_to_color;
        conv.zero_pixel = rgb_pixel(to->text_color);
        conv.one_pixel = rgb_pixel(to->bk_color);
    } else if (!source.mono() && target.canvas.mono()) {
        conv.kind = SourceConversion::color_to_mono;
        conv.background = rgb_pixel(from->bk_color);
    }

    // Both rectangles take the normalised size; the source moves with the destination.
    const Area area = normalized(x, y, width, height);
    auto offset = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    const int dx = offset(int64_t{xSrc} - x), dy = offset(int64_t{ySrc} - y);

    const bool same_pixels = source.pixels == target.canvas.pixels;
    if (code == 0xCC) // SRCCOPY: the source's text and frames arrive with its pixels
        gdi_layout_copy(source.pixels, target.canvas.pixels,
                        {area.x, area.y, area.x + area.width, area.y + area.height}, dx, dy);
    std::vector<uint32_t> snapshot;
    std::vector<uint32_t> line;
    const RopRow row_op = raster_ops[code];
    const bool plain_copy = code == 0xCC && conv.kind == SourceConversion::none && !same_pixels;
    for (const RECT &r : target.visible) {
        // Destination piece inside this visible rectangle and over existing source pixels.
        int64_t x0 = std::max<int64_t>(area.x, r.left),
                x1 = std::min<int64_t>(int64_t{area.x} + area.width, r.right);
        int64_t y0 = std::max<int64_t>(area.y, r.top),
                y1 = std::min<int64_t>(int64_t{area.y} + area.height, r.bottom);
        x0 = std::max<int64_t>(x0, -int64_t{dx});
        x1 = std::min<int64_t>(x1, int64_t{source.width} - dx);
        y0 = std::max<int64_t>(y0, -int64_t{dy});
        y1 = std::min<int64_t>(y1, int64_t{source.height} - dy);
        if (x0 >= x1 || y0 >= y1)
            continue;
        const int n = static_cast<int>(x1 - x0);
        const int sx = static_cast<int>(x0 + dx);
        line.resize(static_cast<size_t>(n));
        if (same_pixels) {
            // Source and destination share pixels: read the whole source piece first.
            snapshot.resize(static_cast<size_t>(n) * static_cast<size_t>(y1 - y0));
            for (int64_t row = y0; row < y1; ++row)
                std::memcpy(snapshot.data() + static_cast<size_t>(row - y0) * n,
                            source.row(static_cast<int>(row + dy)) + sx,
                            sizeof(uint32_t) * static_cast<size_t>(n));
        }
        if (plain_copy && n == target.canvas.width && n == source.width && sx == 0) {
            // Whole rows of both bitmaps: one block.
            std::memcpy(target.canvas.row(static_cast<int>(y0)),
                        source.row(static_cast<int>(y0 + dy)),
                        sizeof(uint32_t) * static_cast<size_t>(n) * static_cast<size_t>(y1 - y0));
            continue;
        }
        for (int64_t row = y0; row < y1; ++row) {
            uint32_t *out = target.canvas.row(static_cast<int>(row)) + x0;
            const uint32_t *in = same_pixels ? snapshot.data() + static_cast<size_t>(row - y0) * n
                                             : source.row(static_cast<int>(row + dy)) + sx;
            if (plain_copy) {
                std::memcpy(out, in, sizeof(uint32_t) * static_cast<size_t>(n));
                continue;
            }
            convert_row(conv, in, line.data(), n);
            gdi_rop_row_pattern(row_op, out, line.data(), pattern, static_cast<int>(x0),
                                static_cast<int>(row), n);
        }
    }
    return TRUE;
}

} // extern "C"
