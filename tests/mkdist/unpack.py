#!/usr/bin/env python3
"""Reads a one-file distribution without mkdist's code: the payload after
the PE image's last section, its SHA-256, the table, the raw LZMA stream
(Python's own decoder). Writes every file under OUT with its time and
prints one line per file: name, size, attributes. Exits 1 on any fault."""
import hashlib
import lzma
import os
import struct
import sys


def main(path, out):
    data = open(path, 'rb').read()
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    sections = struct.unpack_from('<H', data, pe + 6)[0]
    table_at = pe + 24 + struct.unpack_from('<H', data, pe + 20)[0]
    # Each section's raw size and raw offset: the image ends after the last.
    start = max(sum(struct.unpack_from('<II', data, table_at + 40 * i + 16))
                for i in range(sections))
    magic, size, count, table_size, _, unpacked, packed = struct.unpack_from(
        '<8sIIIIQQ', data, start)
    if magic != b'MVPACK1\0' or size != 48:
        sys.exit('no payload')
    props = data[start + 40:start + 45]
    end = start + 48 + table_size + packed
    if hashlib.sha256(data[start:end]).digest() != data[end:end + 32]:
        sys.exit('bad hash')
    lc, rest = props[0] % 9, props[0] // 9
    filters = [{'id': lzma.FILTER_LZMA1, 'lc': lc, 'lp': rest % 5, 'pb': rest // 5,
                'dict_size': struct.unpack('<I', props[1:])[0]}]
    stream = data[start + 48 + table_size:end]
    decoder = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=filters)
    content = decoder.decompress(stream, max_length=unpacked)
    if len(content) != unpacked:
        sys.exit('short stream')
    table = data[start + 48:start + 48 + table_size]
    at = offset = 0
    for _ in range(count):
        length = struct.unpack_from('<H', table, offset)[0]
        name = table[offset + 2:offset + 2 + length].decode('cp1252')
        size, written, accessed, attributes = struct.unpack_from(
            '<QQQI', table, offset + 2 + length)
        offset += 2 + length + 28
        target = os.path.join(out, *name.split('\\'))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'wb') as f:
            f.write(content[at:at + size])
        at += size
        # FILETIME: 100 ns since 1601.
        unix = lambda t: (t - 116444736000000000) * 100
        os.utime(target, ns=(unix(accessed), unix(written)))
        print('%s %d %#x' % (name, size, attributes))
    if offset != table_size or at != unpacked:
        sys.exit('table and stream disagree')


main(sys.argv[1], sys.argv[2])
