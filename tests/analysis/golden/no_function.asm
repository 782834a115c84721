
stubs:     file format elf32-powerpc

Disassembly of section .plt:

  100000:	48 00 00 01 	bl      100400 <puts@plt>
  100004:	94 21 ff c0 	stwu    r1,-64(r1)
  100008:	4e 80 00 20 	blr
