"""The program file of the build is what it must be for its platform.

engine (ARM): 32-bit ARM ELF, hard float, statically linked.
engine_win32 / engine_win64: Windows console programs (i386 / x86-64) that import only
KERNEL32.dll and msvcrt.dll and reserve a stack of at least 8 MiB."""

import os
import struct
import unittest

TARGET = os.environ.get("ENGINE_TARGET", "host")
PROGRAM = os.environ.get("ENGINE_PROGRAM", "")

MIB = 1024 * 1024


def read_program():
    if not PROGRAM:
        raise unittest.SkipTest("ENGINE_PROGRAM is not set (run through ctest)")
    with open(PROGRAM, "rb") as f:
        return f.read()


def elf_facts(data):
    assert data[:4] == b"\x7fELF", "not an ELF file"
    bits = 32 if data[4] == 1 else 64
    machine, = struct.unpack_from("<H", data, 18)
    if bits == 32:
        flags, = struct.unpack_from("<I", data, 36)
        phoff, = struct.unpack_from("<I", data, 28)
        phentsize, phnum = struct.unpack_from("<HH", data, 42)
    else:
        flags, = struct.unpack_from("<I", data, 48)
        phoff, = struct.unpack_from("<Q", data, 32)
        phentsize, phnum = struct.unpack_from("<HH", data, 54)
    segment_types = {struct.unpack_from("<I", data, phoff + i * phentsize)[0] for i in range(phnum)}
    return {"bits": bits, "machine": machine, "flags": flags,
            "static": 2 not in segment_types and 3 not in segment_types}  # no DYNAMIC, no INTERP


def pe_facts(data):
    assert data[:2] == b"MZ", "not a Windows program"
    pe, = struct.unpack_from("<I", data, 0x3C)
    assert data[pe:pe + 4] == b"PE\0\0"
    machine, sections, = struct.unpack_from("<HH", data, pe + 4)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    subsystem, = struct.unpack_from("<H", data, optional + 68)
    if magic == 0x20B:
        stack, = struct.unpack_from("<Q", data, optional + 72)
        directories = optional + 112
    else:
        stack, = struct.unpack_from("<I", data, optional + 72)
        directories = optional + 96
    import_rva, = struct.unpack_from("<I", data, directories + 8)
    table = optional + optional_size
    section_list = [struct.unpack_from("<IIII", data, table + 40 * i + 8) for i in range(sections)]

    def offset(rva):
        for size, address, raw_size, raw in section_list:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError("address outside the sections")

    imports = []
    descriptor = offset(import_rva)
    while True:
        name_rva, = struct.unpack_from("<I", data, descriptor + 12)
        if name_rva == 0:
            break
        start = offset(name_rva)
        imports.append(data[start:data.index(b"\0", start)].decode("ascii"))
        descriptor += 20
    return {"machine": machine, "subsystem": subsystem, "stack": stack,
            "imports": sorted(name.lower() for name in imports)}


class ProgramFile(unittest.TestCase):
    def test_program_file(self):
        data = read_program()
        if TARGET == "arm":
            facts = elf_facts(data)
            self.assertEqual((facts["bits"], facts["machine"]), (32, 40))  # EM_ARM
            self.assertTrue(facts["flags"] & 0x400, "not hard float")      # EF_ARM_ABI_FLOAT_HARD
            self.assertTrue(facts["static"], "not statically linked")
        elif TARGET in ("win32", "win64"):
            facts = pe_facts(data)
            self.assertEqual(facts["machine"], 0x14C if TARGET == "win32" else 0x8664)
            self.assertEqual(facts["subsystem"], 3)  # console
            self.assertGreaterEqual(facts["stack"], 8 * MIB)
            self.assertEqual(facts["imports"], ["kernel32.dll", "msvcrt.dll"])
        else:
            self.assertEqual(data[:4], b"\x7fELF")


if __name__ == "__main__":
    unittest.main()
