
edges:     file format elf32-powerpc


Disassembly of section .text:

  1000fc:	48 00 01 05 	bl      100200 <main>
  100100:	94 21 ff 00 	stwu    r1,-256(r1)

00100200 <main>:
  100200:	94 21 ff c0 	stwu    r1,-64(r1)
  100204:	90 01 00 44 	stw     r0,68(r1)
  100208:	48 00 00 79 	bl      100280 <helper>
  10020c:	48 00 00 7d 	bl      100288 <helper+0x8>
  100210:	48 00 01 f1 	bl      100400 <puts@plt>
  100214:	41 82 ff ec 	beq     100200 <main>
  100218:	48 00 00 69 	bl      100280 <helper>
  10021c:	38 21 00 40 	addi    r1,r1,64
  100220:	4e 80 00 20 	blr
  100224:	7c 08 03 a6 	mtlr    r0

00100280 <helper>:
  100280:	7c 08 02 a6 	mflr    r0
  100284:	90 01 00 04 	stw     r0,4(r1)
  100288:	48 00 00 79 	bl      100300 <dup>
  10028c:	91 21 00 20 	stw     r9,0x20(r1)
  100290:	48 00 00 01 	b       <main>

00100300 <dup>:
  100300:	48 00 00 11 	bl      100310 <dup>
  100304:	4e 80 00 20 	blr

00100310 <dup>:
  100310:	4b ff ff f1 	bl      100300 <dup+0x0>
  100314:	93 e1 ff f0 	stw     r31,-16(r1)

000fff00 <backwards>:
  fff00:	60 00 00 00 	nop
  fff04:	4b ff ff fc 	b       100310 <dup>
  fff08:	60 00 00 00 	nop
  fff0c:	48 00 00 01 	bl      100200 <main>
  fff10:	4e 80 00 20 	blr
	...
