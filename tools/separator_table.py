#!/usr/bin/python3
"""Writes src/run/separator_table.cpp: the code points the decimal separator
may be, as ranges, from the Unicode tables of this Python (Debian 12's: 14.0.0).
The batch tool and the page both read the rule from that one table, so they
agree on every character, whatever Unicode version Qt or the browser knows.
separator_table.py > src/run/separator_table.cpp"""
import unicodedata

# Controls, format characters, surrogates, private use, unassigned; blanks;
# digits and number forms; combining marks and variation selectors; dashes
# and mathematical signs.
REFUSED = {"Cc", "Cf", "Cs", "Co", "Cn", "Zs", "Zl", "Zp", "Nd", "Nl", "No", "Mn", "Mc", "Me", "Pd", "Sm"}


def usable(code):
    character = chr(code)
    if unicodedata.category(character) in REFUSED or character.isspace():
        return False
    # Whatever reads as a digit, a sign or an exponent letter in its
    # compatibility form (fullwidth, mathematical, superscript).
    return not any(c in "0123456789+-eE" for c in unicodedata.normalize("NFKC", character))


def main():
    ranges = []
    for code in range(0x110000):
        if usable(code):
            if ranges and ranges[-1][1] == code - 1:
                ranges[-1][1] = code
            else:
                ranges.append([code, code])
    print("// Made by tools/separator_table.py from the Unicode " + unicodedata.unidata_version +
          " tables; not to be edited by hand.")
    print('#include "run/separator_rule.h"\n')
    print("const CodePointRange usableSeparators[] = {")
    for i in range(0, len(ranges), 4):
        print("    " + " ".join("{0x%X, 0x%X}," % (a, b) for a, b in ranges[i:i + 4]))
    print("};")
    print("const std::size_t usableSeparatorCount = sizeof usableSeparators / sizeof usableSeparators[0];")


if __name__ == "__main__":
    main()
