/*
 * Translates between half-width kana bytes and the keys that carry them, in both directions, from
 * a single list of pairs. The first call expands the list into two arrays indexed by byte, and
 * later calls only read them.
 */
#include "platform/kana_tables.h"

#include <array>

namespace pelko::kana {

namespace {

struct Pair { unsigned char kana; unsigned char key; };

// Kana -> key, in drill order (ﾜ and ｦ share the key 0).
constexpr std::array<Pair, 46> kKanaKeys{{
    {0xB1, '3'}, {0xB2, 'e'}, {0xB3, '4'}, {0xB4, '5'}, {0xB5, '6'},
    {0xB6, 't'}, {0xB7, 'g'}, {0xB8, 'h'}, {0xB9, ':'}, {0xBA, 'b'},
    {0xBB, 'x'}, {0xBC, 'd'}, {0xBD, 'r'}, {0xBE, 'p'}, {0xBF, 'c'},
    {0xC0, 'q'}, {0xC1, 'a'}, {0xC2, 'z'}, {0xC3, 'w'}, {0xC4, 's'},
    {0xC5, 'u'}, {0xC6, 'i'}, {0xC7, '1'}, {0xC8, ','}, {0xC9, 'k'},
    {0xCA, 'f'}, {0xCB, 'v'}, {0xCC, '2'}, {0xCD, '^'}, {0xCE, '-'},
    {0xCF, 'j'}, {0xD0, 'n'}, {0xD1, ']'}, {0xD2, '/'}, {0xD3, 'm'},
    {0xD4, '7'}, {0xD5, '8'}, {0xD6, '9'},
    {0xD7, 'o'}, {0xD8, 'l'}, {0xD9, '.'}, {0xDA, ';'}, {0xDB, '\\'},
    {0xDC, '0'}, {0xA6, '0'}, {0xDD, 'y'},
}};

struct Tables
{
    // Zero-filled, so a byte that no pair sets answers 0.
    std::array<unsigned char, 256> keyOf{};
    std::array<unsigned char, 256> kanaOf{};
    QByteArray drill;
    Tables()
    {
        // The list's order becomes the drill's order. 0xDC and 0xA6 both map to '0', but '0' maps
        // back to 0xDC alone.
        for (const Pair &p : kKanaKeys) {
            keyOf[p.kana] = p.key;
            drill.append(char(p.kana));
            if (p.kana != 0xA6) // the key 0 gives ﾜ only
                kanaOf[p.key] = p.kana;
        }
    }
};

// Built on first use and kept until the program ends, so references into it stay valid.
const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

const QByteArray &drillKana() { return tables().drill; }
unsigned char keyOfKana(unsigned char k) { return tables().keyOf[k]; }
unsigned char kanaOfKey(unsigned char k) { return tables().kanaOf[k]; }

} // namespace pelko::kana
