#!/usr/bin/env python3
"""lnk_fields.py LINK - prints a Windows shortcut's target path and working directory, one a line,
read from the shell link format's LinkInfo and StringData parts."""
import struct
import sys


def main(path):
    data = open(path, 'rb').read()
    flags = struct.unpack_from('<I', data, 0x14)[0]
    pos = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from('<H', data, pos)[0]
    target = ''
    if flags & 0x02:  # HasLinkInfo
        size, header = struct.unpack_from('<II', data, pos)
        base = struct.unpack_from('<I', data, pos + 16)[0]
        if header >= 0x24:
            unicode_base = struct.unpack_from('<I', data, pos + 28)[0]
            end = pos + unicode_base
            while data[end:end + 2] != b'\0\0':
                end += 2
            target = data[pos + unicode_base:end].decode('utf-16le')
        else:
            end = data.index(b'\0', pos + base)
            target = data[pos + base:end].decode('cp950')
        pos += size
    unicode = flags & 0x80
    fields = {}
    for bit, name in ((0x04, 'name'), (0x08, 'relative'), (0x10, 'folder'), (0x20, 'arguments'),
                      (0x40, 'icon')):
        if flags & bit:
            count = struct.unpack_from('<H', data, pos)[0]
            pos += 2
            width = 2 if unicode else 1
            raw = data[pos:pos + count * width]
            fields[name] = raw.decode('utf-16le' if unicode else 'cp950')
            pos += count * width
    # Some writers count a string's terminating NUL in its length.
    print(target.rstrip('\0'))
    print(fields.get('folder', '').rstrip('\0'))


main(sys.argv[1])
