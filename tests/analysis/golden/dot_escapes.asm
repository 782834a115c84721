
escapes:     file format elf32-powerpc


Disassembly of section .text:

00100000 <back\slash>:
  100000:	94 21 ff f0 	stwu    r1,-16(r1)
  100004:	48 00 00 0d 	bl      100010 <amp&ersand>
  100008:	48 00 00 19 	bl      100020 <q"uo\te&amp;>
00100010 <amp&ersand>:
  100010:	4e 80 00 20 	blr
00100020 <q"uo\te&amp;>:
  100020:	4e 80 00 20 	blr
