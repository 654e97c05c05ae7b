"""Reads and bends the game's run files for the end-to-end tests.

  run_file.py ticks RUN           prints the run's tick count
  run_file.py add-d RUN OUT       OUT is RUN with D held as well as W from
                                  the first tick that holds W: another walk
  run_file.py hostile RUN DIR     writes broken copies of RUN into DIR:
                                  version.tvr (another format version),
                                  huge.tvr (four billion ticks),
                                  cut_checksums.tvr (cut short in them)

The layout (little-endian) is the game's own: magic (8), version (2), the
game's version (1 + n), hash (8), size (4 + 4), random maze (4 + 8), path
(2 + n), mouse (4 + 1), start (60), result (1 + 4), ticks (4), checksums
(4 + 8 n), inputs (4 + n).
"""
import struct
import sys


def sections(data):
    at = 10
    at += 1 + data[at]
    at += 8 + 8 + 12
    at += 2 + struct.unpack_from('<H', data, at)[0]
    at += 5 + 60 + 5
    ticks_at = at
    ticks, checksums = struct.unpack_from('<II', data, at)
    inputs_at = at + 8 + 8 * checksums
    return ticks_at, ticks, inputs_at + 4, struct.unpack_from('<I', data, inputs_at)[0]


def main():
    command, path = sys.argv[1], sys.argv[2]
    data = bytearray(open(path, 'rb').read())
    ticks_at, ticks, inputs, length = sections(data)
    if command == 'ticks':
        print(ticks)
    elif command == 'add-d':
        # The tokens: 0xxxxxxx small motion, 10nnnnnn repeats, 110fyxkc a
        # tick given in full, its keys (u16) first when k is set.
        at = inputs
        while at < inputs + length:
            token = data[at]
            if token & 0xE0 == 0xC0:
                if token & 0x01 and data[at + 1] & 0x01:
                    data[at + 1] |= 0x08
                    open(sys.argv[3], 'wb').write(data)
                    return
                at += 1 + (2 if token & 0x01 else 0)
                for bit in (0x02, 0x04):
                    if token & bit:
                        while data[at] & 0x80:
                            at += 1
                        at += 1
                at += 4 if token & 0x08 else 0
            else:
                at += 1
        sys.exit('no tick holds W')
    elif command == 'hostile':
        out = sys.argv[3]
        open(out + '/version.tvr', 'wb').write(data[:8] + b'\x09\x00' + data[10:])
        huge = bytearray(data)
        struct.pack_into('<I', huge, ticks_at, 0xFFFFFFFF)
        open(out + '/huge.tvr', 'wb').write(huge)
        open(out + '/cut_checksums.tvr', 'wb').write(data[:ticks_at + 12])
    else:
        sys.exit('unknown command ' + command)


main()
