#!/usr/bin/env python3
"""Reference implementation of the stored-line cipher, the text scrambler and
the MIME Base64 of the punch exchange, written separately from the C++ code
so that the two can be checked against each other.

Prints the known-answer vectors used by tests/server/core/CipherTest.cpp and
tests/common/ScrambleTest.cpp. Run from the repository root:
    python3 tools/stored_line_cipher_ref.py
"""

import base64
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_pi_tables import pi_words  # noqa: E402

M = 0xFFFFFFFF
PI = pi_words()
INIT_P = PI[:18]
INIT_S = [PI[18 + 256 * i:18 + 256 * (i + 1)] for i in range(4)]


def mix(w, x, y, z):
    w = (w + z) & M; z = (z + w) & M; w ^= w >> 7
    x = (x + w) & M; w = (w + x) & M; x ^= (x << 13) & M
    y = (y + x) & M; x = (x + y) & M; y ^= y >> 17
    z = (z + y) & M; y = (y + z) & M; z ^= (z << 9) & M
    w = (w + z) & M; z = (z + w) & M; w ^= w >> 3
    x = (x + w) & M; w = (w + x) & M; x ^= (x << 7) & M
    y = (y + x) & M; x = (x + y) & M; y ^= z >> 15
    z = (z + y) & M; y = (y + z) & M; z ^= (z << 11) & M
    return w, x, y, z


def le_words(b):
    return [int.from_bytes(b[i:i + 4], "little") for i in range(0, len(b), 4)]


def le_bytes(words):
    return b"".join(w.to_bytes(4, "little") for w in words)


def mixing_schedule(key16, n):
    rounds = max(4, min(16, n))
    k0, k1, k2, k3 = le_words(key16)
    sub = []
    for c in (0x55555555, 0xAAAAAAAA, 0x33333333, 0xCCCCCCCC):
        a, b, c2, d, e, f, g, h = k0, c, k1, c, k2, c, k3, c
        for _ in range(8):
            a ^= (b << 11) & M; d = (d + a) & M; b = (b + c2) & M
            b ^= c2 >> 2; e = (e + b) & M; c2 = (c2 + d) & M
            c2 ^= (d << 8) & M; f = (f + c2) & M; d = (d + e) & M
            d ^= e >> 16; g = (g + d) & M; e = (e + f) & M
            e ^= (f << 10) & M; h = (h + e) & M; f = (f + g) & M
            f ^= g >> 4; a = (a + f) & M; g = (g + h) & M
            g ^= (h << 8) & M; b = (b + g) & M; h = (h + a) & M
            h ^= a >> 9; c2 = (c2 + h) & M; a = (a + b) & M
        sub += [a, b, c2, d, e, f, g, h]
    return rounds, sub


def mixing_encipher(schedule, block16):
    rounds, sub = schedule
    x0, x1, x2, x3 = le_words(block16)
    left, right = [x0, x1], [x2, x3]
    for r in range(rounds):
        s0, s1 = sub[2 * r], sub[2 * r + 1]
        w, x, y, z = mix(left[0], s0, left[1], s1)
        w, x, y, z = y, z, w, x
        w, x, y, z = mix(w, x, y, z)
        t0 = x ^ w ^ right[0]
        t1 = z ^ y ^ right[1]
        right = left
        left = [t0, t1]
    return le_bytes([right[0], right[1], left[0], left[1]])


def phrase_digest(data):
    t = bytearray(b"".join(w.to_bytes(4, "big") for w in PI[:64]))
    state = {"i": 0, "j": 0, "a": [0x55555555] * 4}

    def absorb(v):
        t[state["i"]] ^= v
        state["i"] = (state["i"] + 1) % 256
        acc = bytearray(le_bytes(state["a"][:2]))
        acc[state["j"]] ^= v
        state["a"][0], state["a"][1] = le_words(bytes(acc))
        state["j"] += 1
        if state["j"] == 8:
            a = state["a"]
            w, x, y, z = a[3], a[2], a[1], a[0]
            for _ in range(4):
                w, x, y, z = mix(w, x, y, z)
            state["a"] = [w, x, y, z]
            state["j"] = 0

    for v in data:
        absorb(v)
    pad = bytes([1, 0, 0, 0, 0, 0, 0, 0])
    for v in pad[:8 - state["j"]]:
        absorb(v)
    schedule = mixing_schedule(le_bytes(state["a"]), 8)
    for k in range(16):
        t[16 * k:16 * k + 16] = mixing_encipher(schedule, bytes(t[16 * k:16 * k + 16]))
    return bytes(t[:16])


class Blowfish:
    def __init__(self, key16):
        self.p = list(INIT_P)
        self.s = [list(box) for box in INIT_S]
        pos = 0
        for k in range(18):
            word = 0
            for _ in range(4):
                word = (word << 8) | key16[pos]
                pos = (pos + 1) % 16
            self.p[k] ^= word
        left = right = 0
        for k in range(0, 18, 2):
            left, right = self.block(left, right, True)
            self.p[k], self.p[k + 1] = left, right
        for box in self.s:
            for m in range(0, 256, 2):
                left, right = self.block(left, right, True)
                box[m], box[m + 1] = left, right

    def block(self, left, right, encipher):
        b = le_bytes([left, right])
        s0, s1, s2, s3 = self.s
        f1 = ((((s0[b[3]] + s1[b[2]]) & M) ^ s2[b[1]]) + s3[b[0]]) & M
        f2 = ((((s0[b[7]] + s1[b[6]]) & M) ^ s2[b[5]]) + s3[b[4]]) & M
        p = self.p
        if encipher:
            left ^= p[0]
            for k in range(1, 16, 2):
                right ^= p[k] ^ f1
                left ^= p[k + 1] ^ f2
            right ^= p[17]
        else:
            right ^= p[17]
            for k in range(16, 0, -2):
                left ^= p[k] ^ f2
                right ^= p[k - 1] ^ f1
            left ^= p[0]
        return left, right

    def block_bytes(self, data8, encipher):
        left, right = le_words(data8)
        return le_bytes(list(self.block(left, right, encipher)))


def encipher_line(key16, text):
    bf = Blowfish(key16)
    n = len(text)
    out = b""
    full = n // 8
    for g in range(full):
        out += bf.block_bytes(text[8 * g:8 * g + 8], True)
    last = bytearray(8)
    rest = text[8 * full:]
    last[:len(rest)] = rest
    last[7] = n % 8
    out += bf.block_bytes(bytes(last), True)
    return base64.b64encode(out)


def decipher_line(key16, line):
    data = base64.b64decode(line, validate=True)
    blocks = len(data) // 8
    if blocks == 0:
        raise ValueError("Invalid file format")
    bf = Blowfish(key16)
    out = b""
    for g in range(blocks - 1):
        out += bf.block_bytes(data[8 * g:8 * g + 8], False)
    last = bf.block_bytes(data[8 * (blocks - 1):8 * blocks], False)
    return out + last[:last[7]]


def scramble(data, key, unscramble=False):
    out = bytearray()
    for b in data:
        o = b ^ (key >> 8)
        c = b if unscramble else o
        key = ((key + c) * 62247 + 31711) % 65536
        out.append(o)
    return bytes(out)


def mime_base64(data):
    text = base64.b64encode(data)
    return b"\r\n".join(text[i:i + 76] for i in range(0, len(text), 76))


def main():
    key = phrase_digest(b"GLASSHARBOUR")
    print("PhraseDigest(GLASSHARBOUR) =", key.hex().upper())
    print("PhraseDigest('')           =", phrase_digest(b"").hex().upper())
    print("PhraseDigest(ABCDEFGH)     =", phrase_digest(b"ABCDEFGH").hex().upper())
    bf = Blowfish(key)
    print("xor words L, R              = %08X %08X" % bf.block(0, 0, True))
    lines = [b"", b"[VantorNetT]", b"MaxEnt=7300", b"12345678",
             b"John@@Smith@@SECRET@@1 Main St@@Town@@WA@@12345@@7@@2047.emp@@1@@12.50@@18.75",
             bytes(range(0x80, 0x8B))]
    for line in lines:
        enc = encipher_line(key, line)
        assert decipher_line(key, enc) == line
        print(repr(line), "->", enc.decode())
    other = phrase_digest(b"OTHERPHRASE")
    print("key(OTHERPHRASE) [VantorNetT] ->", encipher_line(other, b"[VantorNetT]").decode())
    entry = base64.b64decode("Qz4TmwPa9Lrc")
    print("Qz4TmwPa9Lrc unscrambled (4391):", scramble(entry, 4391, True))
    print("Scramble('password', 4391)  =", scramble(b"password", 4391).hex().upper())
    print("Unscramble(00..07, 4391)    =", scramble(bytes(range(8)), 4391, True).hex().upper())
    request = mime_base64(scramble(b"password" + b"SECRET", 4391))
    print("punch request SECRET        =", request.decode())
    print("MIME 58 bytes 00..39        =", repr(mime_base64(bytes(range(58))).decode()))


if __name__ == "__main__":
    main()
