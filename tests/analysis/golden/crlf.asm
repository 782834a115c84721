
calls:     file format elf32-powerpc


Disassembly of section .text:

100000d8 <first_repeats>:
100000d8:	94 21 ff f0 	stwu    r1,-16(r1)
100000dc:	7c 08 02 a6 	mflr    r0
100000e0:	90 01 00 14 	stw     r0,20(r1)
100000e4:	93 c1 00 08 	stw     r30,8(r1)
100000e8:	93 e1 00 0c 	stw     r31,12(r1)
100000ec:	7c 7e 1b 78 	mr      r30,r3
100000f0:	48 00 00 2d 	bl      1000011c <leaf>
100000f4:	7c 7f 1b 78 	mr      r31,r3
100000f8:	38 7e 00 01 	addi    r3,r30,1
100000fc:	48 00 00 21 	bl      1000011c <leaf>
10000100:	7c 7f 1a 14 	add     r3,r31,r3
10000104:	80 01 00 14 	lwz     r0,20(r1)
10000108:	7c 08 03 a6 	mtlr    r0
1000010c:	83 c1 00 08 	lwz     r30,8(r1)
10000110:	83 e1 00 0c 	lwz     r31,12(r1)
10000114:	38 21 00 10 	addi    r1,r1,16
10000118:	4e 80 00 20 	blr

1000011c <leaf>:
1000011c:	1c 63 00 03 	mulli   r3,r3,3
10000120:	38 63 00 01 	addi    r3,r3,1
10000124:	4e 80 00 20 	blr

10000128 <other>:
10000128:	3d 20 10 01 	lis     r9,4097
1000012c:	81 29 00 00 	lwz     r9,0(r9)
10000130:	7c 69 18 50 	subf    r3,r9,r3
10000134:	4e 80 00 20 	blr

10000138 <three_times>:
10000138:	94 21 ff f0 	stwu    r1,-16(r1)
1000013c:	7c 08 02 a6 	mflr    r0
10000140:	90 01 00 14 	stw     r0,20(r1)
10000144:	4b ff ff d9 	bl      1000011c <leaf>
10000148:	4b ff ff d5 	bl      1000011c <leaf>
1000014c:	4b ff ff d1 	bl      1000011c <leaf>
10000150:	80 01 00 14 	lwz     r0,20(r1)
10000154:	7c 08 03 a6 	mtlr    r0
10000158:	38 21 00 10 	addi    r1,r1,16
1000015c:	4e 80 00 20 	blr

10000160 <interleaved>:
10000160:	94 21 ff f0 	stwu    r1,-16(r1)
10000164:	7c 08 02 a6 	mflr    r0
10000168:	90 01 00 14 	stw     r0,20(r1)
1000016c:	4b ff ff b1 	bl      1000011c <leaf>
10000170:	4b ff ff b9 	bl      10000128 <other>
10000174:	4b ff ff a9 	bl      1000011c <leaf>
10000178:	4b ff ff b1 	bl      10000128 <other>
1000017c:	80 01 00 14 	lwz     r0,20(r1)
10000180:	7c 08 03 a6 	mtlr    r0
10000184:	38 21 00 10 	addi    r1,r1,16
10000188:	4e 80 00 20 	blr

1000018c <recurse>:
1000018c:	94 21 ff f0 	stwu    r1,-16(r1)
10000190:	93 e1 00 0c 	stw     r31,12(r1)
10000194:	7c 7f 1b 79 	mr.     r31,r3
10000198:	41 81 00 14 	bgt     100001ac <recurse+0x20>
1000019c:	38 60 00 00 	li      r3,0
100001a0:	83 e1 00 0c 	lwz     r31,12(r1)
100001a4:	38 21 00 10 	addi    r1,r1,16
100001a8:	4e 80 00 20 	blr
100001ac:	7c 08 02 a6 	mflr    r0
100001b0:	90 01 00 14 	stw     r0,20(r1)
100001b4:	38 7f ff ff 	addi    r3,r31,-1
100001b8:	4b ff ff d5 	bl      1000018c <recurse>
100001bc:	7c 63 fa 14 	add     r3,r3,r31
100001c0:	80 01 00 14 	lwz     r0,20(r1)
100001c4:	7c 08 03 a6 	mtlr    r0
100001c8:	4b ff ff d8 	b       100001a0 <recurse+0x14>

100001cc <apply>:
100001cc:	94 21 ff f0 	stwu    r1,-16(r1)
100001d0:	7c 08 02 a6 	mflr    r0
100001d4:	90 01 00 14 	stw     r0,20(r1)
100001d8:	7c 69 03 a6 	mtctr   r3
100001dc:	7c 83 23 78 	mr      r3,r4
100001e0:	4e 80 04 21 	bctrl
100001e4:	80 01 00 14 	lwz     r0,20(r1)
100001e8:	7c 08 03 a6 	mtlr    r0
100001ec:	38 21 00 10 	addi    r1,r1,16
100001f0:	4e 80 00 20 	blr

100001f4 <big_frame>:
100001f4:	94 21 fb 30 	stwu    r1,-1232(r1)
100001f8:	7c 08 02 a6 	mflr    r0
100001fc:	90 01 04 d4 	stw     r0,1236(r1)
10000200:	93 a1 04 c4 	stw     r29,1220(r1)
10000204:	93 c1 04 c8 	stw     r30,1224(r1)
10000208:	93 e1 04 cc 	stw     r31,1228(r1)
1000020c:	7c 7e 1b 78 	mr      r30,r3
10000210:	3b e0 00 00 	li      r31,0
10000214:	3b a1 00 08 	addi    r29,r1,8
10000218:	7c 7e fa 14 	add     r3,r30,r31
1000021c:	4b ff ff 01 	bl      1000011c <leaf>
10000220:	57 e9 10 3a 	slwi    r9,r31,2
10000224:	7c 7d 49 2e 	stwx    r3,r29,r9
10000228:	3b ff 00 01 	addi    r31,r31,1
1000022c:	2c 1f 01 2c 	cmpwi   r31,300
10000230:	40 82 ff e8 	bne     10000218 <big_frame+0x24>
10000234:	3d 40 1b 4e 	lis     r10,6990
10000238:	61 4a 81 b5 	ori     r10,r10,33205
1000023c:	7d 5e 50 96 	mulhw   r10,r30,r10
10000240:	7d 4a 2e 70 	srawi   r10,r10,5
10000244:	7f c9 fe 70 	srawi   r9,r30,31
10000248:	7d 29 50 50 	subf    r9,r9,r10
1000024c:	1d 29 01 2c 	mulli   r9,r9,300
10000250:	7d 29 f0 50 	subf    r9,r9,r30
10000254:	55 29 10 3a 	slwi    r9,r9,2
10000258:	39 41 00 08 	addi    r10,r1,8
1000025c:	7c 6a 48 2e 	lwzx    r3,r10,r9
10000260:	80 01 04 d4 	lwz     r0,1236(r1)
10000264:	7c 08 03 a6 	mtlr    r0
10000268:	83 a1 04 c4 	lwz     r29,1220(r1)
1000026c:	83 c1 04 c8 	lwz     r30,1224(r1)
10000270:	83 e1 04 cc 	lwz     r31,1228(r1)
10000274:	38 21 04 d0 	addi    r1,r1,1232
10000278:	4e 80 00 20 	blr

1000027c <entry>:
1000027c:	94 21 ff f0 	stwu    r1,-16(r1)
10000280:	7c 08 02 a6 	mflr    r0
10000284:	90 01 00 14 	stw     r0,20(r1)
10000288:	93 e1 00 0c 	stw     r31,12(r1)
1000028c:	38 60 00 01 	li      r3,1
10000290:	4b ff fe 49 	bl      100000d8 <first_repeats>
10000294:	7c 7f 1b 78 	mr      r31,r3
10000298:	38 60 00 02 	li      r3,2
1000029c:	4b ff fe 9d 	bl      10000138 <three_times>
100002a0:	7f ff 1a 14 	add     r31,r31,r3
100002a4:	38 60 00 03 	li      r3,3
100002a8:	4b ff fe b9 	bl      10000160 <interleaved>
100002ac:	7f ff 1a 14 	add     r31,r31,r3
100002b0:	38 60 00 04 	li      r3,4
100002b4:	4b ff fe d9 	bl      1000018c <recurse>
100002b8:	7f ff 1a 14 	add     r31,r31,r3
100002bc:	38 80 00 05 	li      r4,5
100002c0:	3c 60 10 00 	lis     r3,4096
100002c4:	38 63 01 28 	addi    r3,r3,296
100002c8:	4b ff ff 05 	bl      100001cc <apply>
100002cc:	7f ff 1a 14 	add     r31,r31,r3
100002d0:	38 60 00 06 	li      r3,6
100002d4:	4b ff ff 21 	bl      100001f4 <big_frame>
100002d8:	7f ff 1a 14 	add     r31,r31,r3
100002dc:	3d 20 10 01 	lis     r9,4097
100002e0:	93 e9 00 00 	stw     r31,0(r9)
100002e4:	48 00 00 00 	b       100002e4 <entry+0x68>
