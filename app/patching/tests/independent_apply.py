#!/usr/bin/env python3
"""Applies an IPS, UPS or BPS patch as each format's public description defines it, written
apart from the program's own code, so the tests can show that the patches the program makes
give the same bytes with another applier.

usage: independent_apply.py SOURCE PATCH OUT
Exit status 0 with OUT written, 1 with the reason on standard error.
"""

import sys
import zlib


class Bad(Exception):
    pass


def number(data, pos):
    """A UPS/BPS variable-length number at pos: returns (value, next position)."""
    value, shift = 0, 1
    while True:
        if pos >= len(data):
            raise Bad("number past the end")
        x = data[pos]
        pos += 1
        value += (x & 0x7F) * shift
        if x & 0x80:
            return value, pos
        shift <<= 7
        value += shift


def u32le(data, pos):
    return int.from_bytes(data[pos:pos + 4], "little")


def apply_ips(source, patch):
    out = bytearray(source)
    pos = 5
    while True:
        if patch[pos:pos + 3] == b"EOF":
            pos += 3
            break
        if pos + 5 > len(patch):
            raise Bad("IPS record header past the end")
        offset = int.from_bytes(patch[pos:pos + 3], "big")
        size = int.from_bytes(patch[pos + 3:pos + 5], "big")
        pos += 5
        if size == 0:
            if pos + 3 > len(patch):
                raise Bad("IPS RLE record past the end")
            count = int.from_bytes(patch[pos:pos + 2], "big")
            chunk = bytes([patch[pos + 2]]) * count
            pos += 3
        else:
            chunk = patch[pos:pos + size]
            if len(chunk) != size:
                raise Bad("IPS record data past the end")
            pos += size
        if offset + len(chunk) > len(out):
            out.extend(b"\0" * (offset + len(chunk) - len(out)))
        out[offset:offset + len(chunk)] = chunk
    rest = patch[pos:]
    if len(rest) == 3:
        del out[int.from_bytes(rest, "big"):]
    elif rest:
        raise Bad("IPS bytes after EOF")
    return bytes(out)


def check_footer(source, patch, magic):
    if patch[:4] != magic:
        raise Bad("bad magic")
    if zlib.crc32(patch[:-4]) != u32le(patch, len(patch) - 4):
        raise Bad("patch CRC-32 mismatch")
    if zlib.crc32(source) != u32le(patch, len(patch) - 12):
        raise Bad("source CRC-32 mismatch")
    return u32le(patch, len(patch) - 8)


def apply_ups(source, patch):
    target_crc = check_footer(source, patch, b"UPS1")
    source_size, pos = number(patch, 4)
    target_size, pos = number(patch, pos)
    if source_size != len(source):
        raise Bad("source size mismatch")
    out = bytearray(target_size)
    src = bytearray(source) + bytearray(max(0, target_size - len(source)))
    out[:] = src[:target_size]
    at = 0
    end = len(patch) - 12
    while pos < end:
        skip, pos = number(patch, pos)
        at += skip
        while True:
            x = patch[pos]
            pos += 1
            if at < target_size:
                out[at] = (src[at] if at < len(src) else 0) ^ x
            at += 1
            if x == 0:
                break
    if zlib.crc32(out) != target_crc:
        raise Bad("target CRC-32 mismatch")
    return bytes(out)


def apply_bps(source, patch):
    target_crc = check_footer(source, patch, b"BPS1")
    source_size, pos = number(patch, 4)
    target_size, pos = number(patch, pos)
    metadata_size, pos = number(patch, pos)
    pos += metadata_size
    if source_size != len(source):
        raise Bad("source size mismatch")
    out = bytearray()
    source_rel = target_rel = 0
    end = len(patch) - 12
    while pos < end:
        data, pos = number(patch, pos)
        action, length = data & 3, (data >> 2) + 1
        if action == 0:  # SourceRead
            out += source[len(out):len(out) + length]
        elif action == 1:  # TargetRead
            out += patch[pos:pos + length]
            pos += length
        else:
            delta, pos = number(patch, pos)
            delta = -(delta >> 1) if delta & 1 else delta >> 1
            if action == 2:  # SourceCopy
                source_rel += delta
                out += source[source_rel:source_rel + length]
                source_rel += length
            else:  # TargetCopy, byte by byte since it may read what it writes
                target_rel += delta
                for _ in range(length):
                    out.append(out[target_rel])
                    target_rel += 1
    if len(out) != target_size:
        raise Bad("target size mismatch")
    if zlib.crc32(out) != target_crc:
        raise Bad("target CRC-32 mismatch")
    return bytes(out)


def main():
    source_path, patch_path, out_path = sys.argv[1:4]
    with open(source_path, "rb") as f:
        source = f.read()
    with open(patch_path, "rb") as f:
        patch = f.read()
    try:
        if patch[:5] == b"PATCH":
            out = apply_ips(source, patch)
        elif patch[:4] == b"UPS1":
            out = apply_ups(source, patch)
        elif patch[:4] == b"BPS1":
            out = apply_bps(source, patch)
        else:
            raise Bad("unknown format")
    except (Bad, IndexError) as error:
        print("independent_apply: %s" % error, file=sys.stderr)
        return 1
    with open(out_path, "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
