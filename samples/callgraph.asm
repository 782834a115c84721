
callgraph:     file format elf32-powerpc


Disassembly of section .init:

000006b4 <_init>:
 6b4:	94 21 ff f0 	stwu    r1,-16(r1)
 6b8:	7c 08 02 a6 	mflr    r0
 6bc:	90 01 00 14 	stw     r0,20(r1)
 6c0:	93 c1 00 08 	stw     r30,8(r1)
 6c4:	42 9f 00 05 	bcl     20,4*cr7+so,6c8 <_init+0x14>
 6c8:	7f c8 02 a6 	mflr    r30
 6cc:	3f de 00 02 	addis   r30,r30,2
 6d0:	3b de f9 2c 	addi    r30,r30,-1748
 6d4:	80 1e ff fc 	lwz     r0,-4(r30)
 6d8:	2f 80 00 00 	cmpwi   cr7,r0,0
 6dc:	41 be 00 08 	beq     cr7,6e4 <_init+0x30>
 6e0:	48 00 15 c1 	bl      1ca0 <00000000.plt_pic32.__gmon_start__>
 6e4:	80 01 00 14 	lwz     r0,20(r1)
 6e8:	7c 08 03 a6 	mtlr    r0
 6ec:	83 c1 00 08 	lwz     r30,8(r1)
 6f0:	38 21 00 10 	addi    r1,r1,16
 6f4:	4e 80 00 20 	blr

Disassembly of section .text:

00000700 <_start>:
     700:	7c 29 0b 78 	mr      r9,r1
     704:	54 21 00 36 	clrrwi  r1,r1,4
     708:	42 9f 00 05 	bcl     20,4*cr7+so,70c <got_label>

0000070c <got_label>:
     70c:	7d a8 02 a6 	mflr    r13
     710:	38 00 00 00 	li      r0,0
     714:	94 21 ff f0 	stwu    r1,-16(r1)
     718:	7c 08 03 a6 	mtlr    r0
     71c:	90 01 00 00 	stw     r0,0(r1)
     720:	3f cd 00 02 	addis   r30,r13,2
     724:	3d 0d 00 02 	addis   r8,r13,2
     728:	3b de f8 e8 	addi    r30,r30,-1816
     72c:	85 a8 f9 18 	lwzu    r13,-1768(r8)
     730:	48 00 15 30 	b       1c60 <00000000.plt_pic32.__libc_start_main@@GLIBC_2.34>
     734:	60 00 00 00 	nop
     738:	60 00 00 00 	nop
     73c:	60 00 00 00 	nop

00000740 <deregister_tm_clones>:
     740:	94 21 ff f0 	stwu    r1,-16(r1)
     744:	7c 08 02 a6 	mflr    r0
     748:	42 9f 00 05 	bcl     20,4*cr7+so,74c <deregister_tm_clones+0xc>
     74c:	93 c1 00 08 	stw     r30,8(r1)
     750:	7f c8 02 a6 	mflr    r30
     754:	3f de 00 02 	addis   r30,r30,2
     758:	90 01 00 14 	stw     r0,20(r1)
     75c:	3b de 77 18 	addi    r30,r30,30488
     760:	80 7e 80 00 	lwz     r3,-32768(r30)
     764:	81 3e 80 08 	lwz     r9,-32760(r30)
     768:	7c 09 18 00 	cmpw    r9,r3
     76c:	41 82 00 18 	beq     784 <deregister_tm_clones+0x44>
     770:	81 3e 80 04 	lwz     r9,-32764(r30)
     774:	2c 09 00 00 	cmpwi   r9,0
     778:	41 82 00 0c 	beq     784 <deregister_tm_clones+0x44>
     77c:	7d 29 03 a6 	mtctr   r9
     780:	4e 80 04 21 	bctrl
     784:	80 01 00 14 	lwz     r0,20(r1)
     788:	83 c1 00 08 	lwz     r30,8(r1)
     78c:	38 21 00 10 	addi    r1,r1,16
     790:	7c 08 03 a6 	mtlr    r0
     794:	4e 80 00 20 	blr
     798:	60 00 00 00 	nop
     79c:	60 00 00 00 	nop

000007a0 <register_tm_clones>:
     7a0:	94 21 ff f0 	stwu    r1,-16(r1)
     7a4:	7c 08 02 a6 	mflr    r0
     7a8:	42 9f 00 05 	bcl     20,4*cr7+so,7ac <register_tm_clones+0xc>
     7ac:	93 c1 00 08 	stw     r30,8(r1)
     7b0:	7f c8 02 a6 	mflr    r30
     7b4:	3f de 00 02 	addis   r30,r30,2
     7b8:	90 01 00 14 	stw     r0,20(r1)
     7bc:	3b de 76 b8 	addi    r30,r30,30392
     7c0:	80 7e 80 00 	lwz     r3,-32768(r30)
     7c4:	80 9e 80 08 	lwz     r4,-32760(r30)
     7c8:	7c 83 20 50 	subf    r4,r3,r4
     7cc:	7c 84 16 70 	srawi   r4,r4,2
     7d0:	7c 84 0e 70 	srawi   r4,r4,1
     7d4:	7c 84 01 95 	addze.  r4,r4
     7d8:	41 82 00 18 	beq     7f0 <register_tm_clones+0x50>
     7dc:	81 3e 80 0c 	lwz     r9,-32756(r30)
     7e0:	2c 09 00 00 	cmpwi   r9,0
     7e4:	41 82 00 0c 	beq     7f0 <register_tm_clones+0x50>
     7e8:	7d 29 03 a6 	mtctr   r9
     7ec:	4e 80 04 21 	bctrl
     7f0:	80 01 00 14 	lwz     r0,20(r1)
     7f4:	83 c1 00 08 	lwz     r30,8(r1)
     7f8:	38 21 00 10 	addi    r1,r1,16
     7fc:	7c 08 03 a6 	mtlr    r0
     800:	4e 80 00 20 	blr
     804:	60 00 00 00 	nop
     808:	60 00 00 00 	nop
     80c:	60 00 00 00 	nop

00000810 <__do_global_dtors_aux>:
     810:	94 21 ff f0 	stwu    r1,-16(r1)
     814:	7c 08 02 a6 	mflr    r0
     818:	42 9f 00 05 	bcl     20,4*cr7+so,81c <__do_global_dtors_aux+0xc>
     81c:	93 c1 00 08 	stw     r30,8(r1)
     820:	7f c8 02 a6 	mflr    r30
     824:	3f de 00 02 	addis   r30,r30,2
     828:	93 e1 00 0c 	stw     r31,12(r1)
     82c:	3b de 76 48 	addi    r30,r30,30280
     830:	90 01 00 14 	stw     r0,20(r1)
     834:	83 fe 80 10 	lwz     r31,-32752(r30)
     838:	89 3f 00 00 	lbz     r9,0(r31)
     83c:	2c 09 00 00 	cmpwi   r9,0
     840:	40 82 00 28 	bne     868 <__do_global_dtors_aux+0x58>
     844:	81 3e 80 14 	lwz     r9,-32748(r30)
     848:	2c 09 00 00 	cmpwi   r9,0
     84c:	41 82 00 10 	beq     85c <__do_global_dtors_aux+0x4c>
     850:	81 3e 80 18 	lwz     r9,-32744(r30)
     854:	80 69 00 00 	lwz     r3,0(r9)
     858:	48 00 14 39 	bl      1c90 <00008000.got2.plt_pic32.__cxa_finalize@@GLIBC_2.1.3>
     85c:	4b ff fe e5 	bl      740 <deregister_tm_clones>
     860:	39 20 00 01 	li      r9,1
     864:	99 3f 00 00 	stb     r9,0(r31)
     868:	80 01 00 14 	lwz     r0,20(r1)
     86c:	83 c1 00 08 	lwz     r30,8(r1)
     870:	83 e1 00 0c 	lwz     r31,12(r1)
     874:	38 21 00 10 	addi    r1,r1,16
     878:	7c 08 03 a6 	mtlr    r0
     87c:	4e 80 00 20 	blr

00000880 <frame_dummy>:
     880:	4b ff ff 20 	b       7a0 <register_tm_clones>

00000884 <compare_prices>:
     884:	80 63 00 1c 	lwz     r3,28(r3)
     888:	81 24 00 1c 	lwz     r9,28(r4)
     88c:	7c 69 18 50 	subf    r3,r9,r3
     890:	4e 80 00 20 	blr

00000894 <compare_names>:
     894:	94 21 ff f0 	stwu    r1,-16(r1)
     898:	7c 08 02 a6 	mflr    r0
     89c:	90 01 00 14 	stw     r0,20(r1)
     8a0:	93 c1 00 08 	stw     r30,8(r1)
     8a4:	42 9f 00 05 	bcl     20,4*cr7+so,8a8 <compare_names+0x14>
     8a8:	7f c8 02 a6 	mflr    r30
     8ac:	3f de 00 02 	addis   r30,r30,2
     8b0:	3b de 75 d8 	addi    r30,r30,30168
     8b4:	48 00 13 9d 	bl      1c50 <00008000.got2.plt_pic32.strcmp@@GLIBC_2.0>
     8b8:	80 01 00 14 	lwz     r0,20(r1)
     8bc:	7c 08 03 a6 	mtlr    r0
     8c0:	83 c1 00 08 	lwz     r30,8(r1)
     8c4:	38 21 00 10 	addi    r1,r1,16
     8c8:	4e 80 00 20 	blr

000008cc <next_random>:
     8cc:	94 21 ff f0 	stwu    r1,-16(r1)
     8d0:	7c 08 02 a6 	mflr    r0
     8d4:	90 01 00 14 	stw     r0,20(r1)
     8d8:	93 c1 00 08 	stw     r30,8(r1)
     8dc:	42 9f 00 05 	bcl     20,4*cr7+so,8e0 <next_random+0x14>
     8e0:	7f c8 02 a6 	mflr    r30
     8e4:	3f de 00 02 	addis   r30,r30,2
     8e8:	3b de 75 a0 	addi    r30,r30,30112
     8ec:	81 3e 80 00 	lwz     r9,-32768(r30)
     8f0:	81 49 00 00 	lwz     r10,0(r9)
     8f4:	3c 60 41 c6 	lis     r3,16838
     8f8:	60 63 4e 6d 	ori     r3,r3,20077
     8fc:	7c 63 51 d6 	mullw   r3,r3,r10
     900:	38 63 30 39 	addi    r3,r3,12345
     904:	90 69 00 00 	stw     r3,0(r9)
     908:	54 63 84 7e 	rlwinm  r3,r3,16,17,31
     90c:	80 01 00 14 	lwz     r0,20(r1)
     910:	7c 08 03 a6 	mtlr    r0
     914:	83 c1 00 08 	lwz     r30,8(r1)
     918:	38 21 00 10 	addi    r1,r1,16
     91c:	4e 80 00 20 	blr

00000920 <random_between>:
     920:	94 21 ff e0 	stwu    r1,-32(r1)
     924:	7c 08 02 a6 	mflr    r0
     928:	90 01 00 24 	stw     r0,36(r1)
     92c:	93 a1 00 14 	stw     r29,20(r1)
     930:	93 e1 00 1c 	stw     r31,28(r1)
     934:	7c 7d 1b 78 	mr      r29,r3
     938:	7c 9f 23 78 	mr      r31,r4
     93c:	4b ff ff 91 	bl      8cc <next_random>
     940:	7c 9d f8 50 	subf    r4,r29,r31
     944:	38 84 00 01 	addi    r4,r4,1
     948:	7d 23 23 96 	divwu   r9,r3,r4
     94c:	7d 29 21 d6 	mullw   r9,r9,r4
     950:	7c 69 18 50 	subf    r3,r9,r3
     954:	7c 63 ea 14 	add     r3,r3,r29
     958:	80 01 00 24 	lwz     r0,36(r1)
     95c:	7c 08 03 a6 	mtlr    r0
     960:	83 a1 00 14 	lwz     r29,20(r1)
     964:	83 e1 00 1c 	lwz     r31,28(r1)
     968:	38 21 00 20 	addi    r1,r1,32
     96c:	4e 80 00 20 	blr

00000970 <clamp>:
     970:	7c 03 20 00 	cmpw    r3,r4
     974:	41 80 00 14 	blt     988 <clamp+0x18>
     978:	7c 03 28 00 	cmpw    r3,r5
     97c:	4c 81 00 20 	blelr
     980:	7c a3 2b 78 	mr      r3,r5
     984:	4e 80 00 20 	blr
     988:	7c 83 23 78 	mr      r3,r4
     98c:	4e 80 00 20 	blr

00000990 <absolute>:
     990:	7c 69 fe 70 	srawi   r9,r3,31
     994:	7d 23 1a 78 	xor     r3,r9,r3
     998:	7c 69 18 50 	subf    r3,r9,r3
     99c:	4e 80 00 20 	blr

000009a0 <log_message>:
     9a0:	94 21 ff f0 	stwu    r1,-16(r1)
     9a4:	7c 08 02 a6 	mflr    r0
     9a8:	90 01 00 14 	stw     r0,20(r1)
     9ac:	93 c1 00 08 	stw     r30,8(r1)
     9b0:	42 9f 00 05 	bcl     20,4*cr7+so,9b4 <log_message+0x14>
     9b4:	7f c8 02 a6 	mflr    r30
     9b8:	3f de 00 02 	addis   r30,r30,2
     9bc:	3b de 74 cc 	addi    r30,r30,29900
     9c0:	81 3e 80 00 	lwz     r9,-32768(r30)
     9c4:	81 29 00 04 	lwz     r9,4(r9)
     9c8:	7c 09 18 00 	cmpw    r9,r3
     9cc:	40 80 00 18 	bge     9e4 <log_message+0x44>
     9d0:	80 01 00 14 	lwz     r0,20(r1)
     9d4:	7c 08 03 a6 	mtlr    r0
     9d8:	83 c1 00 08 	lwz     r30,8(r1)
     9dc:	38 21 00 10 	addi    r1,r1,16
     9e0:	4e 80 00 20 	blr
     9e4:	7c 85 23 78 	mr      r5,r4
     9e8:	7c 64 1b 78 	mr      r4,r3
     9ec:	80 7e 80 04 	lwz     r3,-32764(r30)
     9f0:	4c c6 31 82 	crclr   4*cr1+eq
     9f4:	48 00 12 7d 	bl      1c70 <00008000.got2.plt_pic32.printf@@GLIBC_2.4>
     9f8:	4b ff ff d8 	b       9d0 <log_message+0x30>

000009fc <log_number>:
     9fc:	94 21 ff a0 	stwu    r1,-96(r1)
     a00:	7c 08 02 a6 	mflr    r0
     a04:	90 01 00 64 	stw     r0,100(r1)
     a08:	93 a1 00 54 	stw     r29,84(r1)
     a0c:	93 c1 00 58 	stw     r30,88(r1)
     a10:	93 e1 00 5c 	stw     r31,92(r1)
     a14:	42 9f 00 05 	bcl     20,4*cr7+so,a18 <log_number+0x1c>
     a18:	7f c8 02 a6 	mflr    r30
     a1c:	3f de 00 02 	addis   r30,r30,2
     a20:	3b de 74 68 	addi    r30,r30,29800
     a24:	7c 7f 1b 78 	mr      r31,r3
     a28:	7c 86 23 78 	mr      r6,r4
     a2c:	7c a7 2b 78 	mr      r7,r5
     a30:	80 be 80 08 	lwz     r5,-32760(r30)
     a34:	38 80 00 40 	li      r4,64
     a38:	3b a1 00 08 	addi    r29,r1,8
     a3c:	7f a3 eb 78 	mr      r3,r29
     a40:	4c c6 31 82 	crclr   4*cr1+eq
     a44:	48 00 12 6d 	bl      1cb0 <00008000.got2.plt_pic32.snprintf@@GLIBC_2.4>
     a48:	7f a4 eb 78 	mr      r4,r29
     a4c:	7f e3 fb 78 	mr      r3,r31
     a50:	4b ff ff 51 	bl      9a0 <log_message>
     a54:	80 01 00 64 	lwz     r0,100(r1)
     a58:	7c 08 03 a6 	mtlr    r0
     a5c:	83 a1 00 54 	lwz     r29,84(r1)
     a60:	83 c1 00 58 	lwz     r30,88(r1)
     a64:	83 e1 00 5c 	lwz     r31,92(r1)
     a68:	38 21 00 60 	addi    r1,r1,96
     a6c:	4e 80 00 20 	blr

00000a70 <copy_name>:
     a70:	94 21 ff f0 	stwu    r1,-16(r1)
     a74:	7c 08 02 a6 	mflr    r0
     a78:	90 01 00 14 	stw     r0,20(r1)
     a7c:	93 c1 00 08 	stw     r30,8(r1)
     a80:	93 e1 00 0c 	stw     r31,12(r1)
     a84:	42 9f 00 05 	bcl     20,4*cr7+so,a88 <copy_name+0x18>
     a88:	7f c8 02 a6 	mflr    r30
     a8c:	3f de 00 02 	addis   r30,r30,2
     a90:	3b de 73 f8 	addi    r30,r30,29688
     a94:	7c 7f 1b 78 	mr      r31,r3
     a98:	38 a0 00 17 	li      r5,23
     a9c:	48 00 12 25 	bl      1cc0 <00008000.got2.plt_pic32.strncpy@@GLIBC_2.0>
     aa0:	39 20 00 00 	li      r9,0
     aa4:	99 3f 00 17 	stb     r9,23(r31)
     aa8:	80 01 00 14 	lwz     r0,20(r1)
     aac:	7c 08 03 a6 	mtlr    r0
     ab0:	83 c1 00 08 	lwz     r30,8(r1)
     ab4:	83 e1 00 0c 	lwz     r31,12(r1)
     ab8:	38 21 00 10 	addi    r1,r1,16
     abc:	4e 80 00 20 	blr

00000ac0 <swap_items>:
     ac0:	94 21 ff b0 	stwu    r1,-80(r1)
     ac4:	7c 08 02 a6 	mflr    r0
     ac8:	90 01 00 54 	stw     r0,84(r1)
     acc:	93 81 00 40 	stw     r28,64(r1)
     ad0:	93 a1 00 44 	stw     r29,68(r1)
     ad4:	93 c1 00 48 	stw     r30,72(r1)
     ad8:	93 e1 00 4c 	stw     r31,76(r1)
     adc:	42 9f 00 05 	bcl     20,4*cr7+so,ae0 <swap_items+0x20>
     ae0:	7f c8 02 a6 	mflr    r30
     ae4:	3f de 00 02 	addis   r30,r30,2
     ae8:	3b de 73 a0 	addi    r30,r30,29600
     aec:	7c 7c 1b 78 	mr      r28,r3
     af0:	7c 9f 23 78 	mr      r31,r4
     af4:	3b a1 00 08 	addi    r29,r1,8
     af8:	38 a0 00 24 	li      r5,36
     afc:	7c 64 1b 78 	mr      r4,r3
     b00:	7f a3 eb 78 	mr      r3,r29
     b04:	48 00 11 7d 	bl      1c80 <00008000.got2.plt_pic32.memcpy@@GLIBC_2.0>
     b08:	38 a0 00 24 	li      r5,36
     b0c:	7f e4 fb 78 	mr      r4,r31
     b10:	7f 83 e3 78 	mr      r3,r28
     b14:	48 00 11 6d 	bl      1c80 <00008000.got2.plt_pic32.memcpy@@GLIBC_2.0>
     b18:	38 a0 00 24 	li      r5,36
     b1c:	7f a4 eb 78 	mr      r4,r29
     b20:	7f e3 fb 78 	mr      r3,r31
     b24:	48 00 11 5d 	bl      1c80 <00008000.got2.plt_pic32.memcpy@@GLIBC_2.0>
     b28:	80 01 00 54 	lwz     r0,84(r1)
     b2c:	7c 08 03 a6 	mtlr    r0
     b30:	83 81 00 40 	lwz     r28,64(r1)
     b34:	83 a1 00 44 	lwz     r29,68(r1)
     b38:	83 c1 00 48 	lwz     r30,72(r1)
     b3c:	83 e1 00 4c 	lwz     r31,76(r1)
     b40:	38 21 00 50 	addi    r1,r1,80
     b44:	4e 80 00 20 	blr

00000b48 <find_item>:
     b48:	94 21 ff e0 	stwu    r1,-32(r1)
     b4c:	7c 08 02 a6 	mflr    r0
     b50:	90 01 00 24 	stw     r0,36(r1)
     b54:	93 61 00 0c 	stw     r27,12(r1)
     b58:	93 a1 00 14 	stw     r29,20(r1)
     b5c:	93 c1 00 18 	stw     r30,24(r1)
     b60:	42 9f 00 05 	bcl     20,4*cr7+so,b64 <find_item+0x1c>
     b64:	7f c8 02 a6 	mflr    r30
     b68:	3f de 00 02 	addis   r30,r30,2
     b6c:	3b de 73 1c 	addi    r30,r30,29468
     b70:	81 3e 80 0c 	lwz     r9,-32756(r30)
     b74:	83 69 00 00 	lwz     r27,0(r9)
     b78:	2c 1b 00 00 	cmpwi   r27,0
     b7c:	40 81 00 4c 	ble     bc8 <find_item+0x80>
     b80:	93 81 00 10 	stw     r28,16(r1)
     b84:	93 e1 00 1c 	stw     r31,28(r1)
     b88:	7c 7c 1b 78 	mr      r28,r3
     b8c:	3b e9 00 04 	addi    r31,r9,4
     b90:	3b a0 00 00 	li      r29,0
     b94:	7f 84 e3 78 	mr      r4,r28
     b98:	7f e3 fb 78 	mr      r3,r31
     b9c:	48 00 10 b5 	bl      1c50 <00008000.got2.plt_pic32.strcmp@@GLIBC_2.0>
     ba0:	2c 03 00 00 	cmpwi   r3,0
     ba4:	41 82 00 2c 	beq     bd0 <find_item+0x88>
     ba8:	3b bd 00 01 	addi    r29,r29,1
     bac:	3b ff 00 24 	addi    r31,r31,36
     bb0:	7c 1d d8 00 	cmpw    r29,r27
     bb4:	40 82 ff e0 	bne     b94 <find_item+0x4c>
     bb8:	3b a0 ff ff 	li      r29,-1
     bbc:	83 81 00 10 	lwz     r28,16(r1)
     bc0:	83 e1 00 1c 	lwz     r31,28(r1)
     bc4:	48 00 00 14 	b       bd8 <find_item+0x90>
     bc8:	3b a0 ff ff 	li      r29,-1
     bcc:	48 00 00 0c 	b       bd8 <find_item+0x90>
     bd0:	83 81 00 10 	lwz     r28,16(r1)
     bd4:	83 e1 00 1c 	lwz     r31,28(r1)
     bd8:	7f a3 eb 78 	mr      r3,r29
     bdc:	80 01 00 24 	lwz     r0,36(r1)
     be0:	7c 08 03 a6 	mtlr    r0
     be4:	83 61 00 0c 	lwz     r27,12(r1)
     be8:	83 a1 00 14 	lwz     r29,20(r1)
     bec:	83 c1 00 18 	lwz     r30,24(r1)
     bf0:	38 21 00 20 	addi    r1,r1,32
     bf4:	4e 80 00 20 	blr

00000bf8 <add_item>:
     bf8:	94 21 ff d0 	stwu    r1,-48(r1)
     bfc:	7c 08 02 a6 	mflr    r0
     c00:	90 01 00 34 	stw     r0,52(r1)
     c04:	93 21 00 14 	stw     r25,20(r1)
     c08:	93 c1 00 28 	stw     r30,40(r1)
     c0c:	42 9f 00 05 	bcl     20,4*cr7+so,c10 <add_item+0x18>
     c10:	7f c8 02 a6 	mflr    r30
     c14:	3f de 00 02 	addis   r30,r30,2
     c18:	3b de 72 70 	addi    r30,r30,29296
     c1c:	81 3e 80 0c 	lwz     r9,-32756(r30)
     c20:	83 29 00 00 	lwz     r25,0(r9)
     c24:	2c 19 00 3f 	cmpwi   r25,63
     c28:	41 81 00 b8 	bgt     ce0 <add_item+0xe8>
     c2c:	93 41 00 18 	stw     r26,24(r1)
     c30:	93 61 00 1c 	stw     r27,28(r1)
     c34:	93 81 00 20 	stw     r28,32(r1)
     c38:	93 a1 00 24 	stw     r29,36(r1)
     c3c:	93 e1 00 2c 	stw     r31,44(r1)
     c40:	7c 9a 23 78 	mr      r26,r4
     c44:	7c bb 2b 78 	mr      r27,r5
     c48:	7c dc 33 78 	mr      r28,r6
     c4c:	83 be 80 0c 	lwz     r29,-32756(r30)
     c50:	39 3d 00 04 	addi    r9,r29,4
     c54:	1f f9 00 24 	mulli   r31,r25,36
     c58:	7c 64 1b 78 	mr      r4,r3
     c5c:	7c 69 fa 14 	add     r3,r9,r31
     c60:	4b ff fe 11 	bl      a70 <copy_name>
     c64:	38 a0 27 0f 	li      r5,9999
     c68:	38 80 00 00 	li      r4,0
     c6c:	7f 43 d3 78 	mr      r3,r26
     c70:	4b ff fd 01 	bl      970 <clamp>
     c74:	7f fd fa 14 	add     r31,r29,r31
     c78:	90 7f 00 1c 	stw     r3,28(r31)
     c7c:	3c a0 00 01 	lis     r5,1
     c80:	60 a5 86 a0 	ori     r5,r5,34464
     c84:	38 80 00 01 	li      r4,1
     c88:	7f 63 db 78 	mr      r3,r27
     c8c:	4b ff fc e5 	bl      970 <clamp>
     c90:	90 7f 00 20 	stw     r3,32(r31)
     c94:	93 9f 00 24 	stw     r28,36(r31)
     c98:	7f 25 cb 78 	mr      r5,r25
     c9c:	80 9e 80 14 	lwz     r4,-32748(r30)
     ca0:	38 60 00 02 	li      r3,2
     ca4:	4b ff fd 59 	bl      9fc <log_number>
     ca8:	80 7d 00 00 	lwz     r3,0(r29)
     cac:	39 23 00 01 	addi    r9,r3,1
     cb0:	91 3d 00 00 	stw     r9,0(r29)
     cb4:	83 41 00 18 	lwz     r26,24(r1)
     cb8:	83 61 00 1c 	lwz     r27,28(r1)
     cbc:	83 81 00 20 	lwz     r28,32(r1)
     cc0:	83 a1 00 24 	lwz     r29,36(r1)
     cc4:	83 e1 00 2c 	lwz     r31,44(r1)
     cc8:	80 01 00 34 	lwz     r0,52(r1)
     ccc:	7c 08 03 a6 	mtlr    r0
     cd0:	83 21 00 14 	lwz     r25,20(r1)
     cd4:	83 c1 00 28 	lwz     r30,40(r1)
     cd8:	38 21 00 30 	addi    r1,r1,48
     cdc:	4e 80 00 20 	blr
     ce0:	80 9e 80 10 	lwz     r4,-32752(r30)
     ce4:	38 60 00 00 	li      r3,0
     ce8:	4b ff fc b9 	bl      9a0 <log_message>
     cec:	38 60 ff ff 	li      r3,-1
     cf0:	4b ff ff d8 	b       cc8 <add_item+0xd0>

00000cf4 <remove_item>:
     cf4:	94 21 ff e0 	stwu    r1,-32(r1)
     cf8:	7c 08 02 a6 	mflr    r0
     cfc:	90 01 00 24 	stw     r0,36(r1)
     d00:	93 81 00 10 	stw     r28,16(r1)
     d04:	93 c1 00 18 	stw     r30,24(r1)
     d08:	42 9f 00 05 	bcl     20,4*cr7+so,d0c <remove_item+0x18>
     d0c:	7f c8 02 a6 	mflr    r30
     d10:	3f de 00 02 	addis   r30,r30,2
     d14:	3b de 71 74 	addi    r30,r30,29044
     d18:	7c 7c 1b 79 	mr.     r28,r3
     d1c:	41 80 00 84 	blt     da0 <remove_item+0xac>
     d20:	93 61 00 0c 	stw     r27,12(r1)
     d24:	81 3e 80 0c 	lwz     r9,-32756(r30)
     d28:	83 69 00 00 	lwz     r27,0(r9)
     d2c:	7c 1b e0 00 	cmpw    r27,r28
     d30:	40 81 00 88 	ble     db8 <remove_item+0xc4>
     d34:	39 3c 00 01 	addi    r9,r28,1
     d38:	7c 1b 48 00 	cmpw    r27,r9
     d3c:	40 81 00 44 	ble     d80 <remove_item+0x8c>
     d40:	93 a1 00 14 	stw     r29,20(r1)
     d44:	93 e1 00 1c 	stw     r31,28(r1)
     d48:	3b bb ff ff 	addi    r29,r27,-1
     d4c:	7f bc e8 50 	subf    r29,r28,r29
     d50:	83 fe 80 0c 	lwz     r31,-32756(r30)
     d54:	1d 3c 00 24 	mulli   r9,r28,36
     d58:	3b ff 00 04 	addi    r31,r31,4
     d5c:	7f ff 4a 14 	add     r31,r31,r9
     d60:	7f e3 fb 78 	mr      r3,r31
     d64:	3b ff 00 24 	addi    r31,r31,36
     d68:	7f e4 fb 78 	mr      r4,r31
     d6c:	4b ff fd 55 	bl      ac0 <swap_items>
     d70:	37 bd ff ff 	addic.  r29,r29,-1
     d74:	40 82 ff ec 	bne     d60 <remove_item+0x6c>
     d78:	83 a1 00 14 	lwz     r29,20(r1)
     d7c:	83 e1 00 1c 	lwz     r31,28(r1)
     d80:	3b 7b ff ff 	addi    r27,r27,-1
     d84:	81 3e 80 0c 	lwz     r9,-32756(r30)
     d88:	93 69 00 00 	stw     r27,0(r9)
     d8c:	7f 85 e3 78 	mr      r5,r28
     d90:	80 9e 80 18 	lwz     r4,-32744(r30)
     d94:	38 60 00 02 	li      r3,2
     d98:	4b ff fc 65 	bl      9fc <log_number>
     d9c:	83 61 00 0c 	lwz     r27,12(r1)
     da0:	80 01 00 24 	lwz     r0,36(r1)
     da4:	7c 08 03 a6 	mtlr    r0
     da8:	83 81 00 10 	lwz     r28,16(r1)
     dac:	83 c1 00 18 	lwz     r30,24(r1)
     db0:	38 21 00 20 	addi    r1,r1,32
     db4:	4e 80 00 20 	blr
     db8:	83 61 00 0c 	lwz     r27,12(r1)
     dbc:	4b ff ff e4 	b       da0 <remove_item+0xac>

00000dc0 <restock>:
     dc0:	94 21 ff f0 	stwu    r1,-16(r1)
     dc4:	7c 08 02 a6 	mflr    r0
     dc8:	90 01 00 14 	stw     r0,20(r1)
     dcc:	93 c1 00 08 	stw     r30,8(r1)
     dd0:	42 9f 00 05 	bcl     20,4*cr7+so,dd4 <restock+0x14>
     dd4:	7f c8 02 a6 	mflr    r30
     dd8:	3f de 00 02 	addis   r30,r30,2
     ddc:	3b de 70 ac 	addi    r30,r30,28844
     de0:	2c 03 00 00 	cmpwi   r3,0
     de4:	41 80 00 48 	blt     e2c <restock+0x6c>
     de8:	93 e1 00 0c 	stw     r31,12(r1)
     dec:	7c 89 23 78 	mr      r9,r4
     df0:	1c 63 00 24 	mulli   r3,r3,36
     df4:	83 fe 80 0c 	lwz     r31,-32756(r30)
     df8:	7f ff 1a 14 	add     r31,r31,r3
     dfc:	80 7f 00 1c 	lwz     r3,28(r31)
     e00:	38 a0 27 0f 	li      r5,9999
     e04:	38 80 00 00 	li      r4,0
     e08:	7c 69 1a 14 	add     r3,r9,r3
     e0c:	4b ff fb 65 	bl      970 <clamp>
     e10:	90 7f 00 1c 	stw     r3,28(r31)
     e14:	83 e1 00 0c 	lwz     r31,12(r1)
     e18:	80 01 00 14 	lwz     r0,20(r1)
     e1c:	7c 08 03 a6 	mtlr    r0
     e20:	83 c1 00 08 	lwz     r30,8(r1)
     e24:	38 21 00 10 	addi    r1,r1,16
     e28:	4e 80 00 20 	blr
     e2c:	38 60 00 00 	li      r3,0
     e30:	4b ff ff e8 	b       e18 <restock+0x58>

00000e34 <sell>:
     e34:	94 21 ff f0 	stwu    r1,-16(r1)
     e38:	7c 08 02 a6 	mflr    r0
     e3c:	90 01 00 14 	stw     r0,20(r1)
     e40:	93 c1 00 08 	stw     r30,8(r1)
     e44:	42 9f 00 05 	bcl     20,4*cr7+so,e48 <sell+0x14>
     e48:	7f c8 02 a6 	mflr    r30
     e4c:	3f de 00 02 	addis   r30,r30,2
     e50:	3b de 70 38 	addi    r30,r30,28728
     e54:	2c 03 00 00 	cmpwi   r3,0
     e58:	41 80 00 4c 	blt     ea4 <sell+0x70>
     e5c:	1d 43 00 24 	mulli   r10,r3,36
     e60:	81 3e 80 0c 	lwz     r9,-32756(r30)
     e64:	7d 29 52 14 	add     r9,r9,r10
     e68:	81 29 00 1c 	lwz     r9,28(r9)
     e6c:	7c 09 20 00 	cmpw    r9,r4
     e70:	41 80 00 34 	blt     ea4 <sell+0x70>
     e74:	1c 63 00 24 	mulli   r3,r3,36
     e78:	81 5e 80 0c 	lwz     r10,-32756(r30)
     e7c:	7d 4a 1a 14 	add     r10,r10,r3
     e80:	7d 24 48 50 	subf    r9,r4,r9
     e84:	91 2a 00 1c 	stw     r9,28(r10)
     e88:	81 2a 00 20 	lwz     r9,32(r10)
     e8c:	7c 64 49 d6 	mullw   r3,r4,r9
     e90:	80 01 00 14 	lwz     r0,20(r1)
     e94:	7c 08 03 a6 	mtlr    r0
     e98:	83 c1 00 08 	lwz     r30,8(r1)
     e9c:	38 21 00 10 	addi    r1,r1,16
     ea0:	4e 80 00 20 	blr
     ea4:	80 9e 80 1c 	lwz     r4,-32740(r30)
     ea8:	38 60 00 01 	li      r3,1
     eac:	4b ff fa f5 	bl      9a0 <log_message>
     eb0:	38 60 00 00 	li      r3,0
     eb4:	4b ff ff dc 	b       e90 <sell+0x5c>

00000eb8 <partition>:
     eb8:	94 21 ff e0 	stwu    r1,-32(r1)
     ebc:	7c 08 02 a6 	mflr    r0
     ec0:	90 01 00 24 	stw     r0,36(r1)
     ec4:	93 61 00 0c 	stw     r27,12(r1)
     ec8:	93 81 00 10 	stw     r28,16(r1)
     ecc:	93 c1 00 18 	stw     r30,24(r1)
     ed0:	42 9f 00 05 	bcl     20,4*cr7+so,ed4 <partition+0x1c>
     ed4:	7f c8 02 a6 	mflr    r30
     ed8:	3f de 00 02 	addis   r30,r30,2
     edc:	3b de 6f ac 	addi    r30,r30,28588
     ee0:	83 9e 80 0c 	lwz     r28,-32756(r30)
     ee4:	1d 24 00 24 	mulli   r9,r4,36
     ee8:	3b 9c 00 04 	addi    r28,r28,4
     eec:	7f 9c 4a 14 	add     r28,r28,r9
     ef0:	3b 63 ff ff 	addi    r27,r3,-1
     ef4:	7c 04 18 00 	cmpw    r4,r3
     ef8:	40 81 00 7c 	ble     f74 <partition+0xbc>
     efc:	93 41 00 08 	stw     r26,8(r1)
     f00:	93 a1 00 14 	stw     r29,20(r1)
     f04:	93 e1 00 1c 	stw     r31,28(r1)
     f08:	7c ba 2b 78 	mr      r26,r5
     f0c:	7f e3 20 50 	subf    r31,r3,r4
     f10:	83 be 80 0c 	lwz     r29,-32756(r30)
     f14:	1c 63 00 24 	mulli   r3,r3,36
     f18:	3b bd 00 04 	addi    r29,r29,4
     f1c:	7f bd 1a 14 	add     r29,r29,r3
     f20:	48 00 00 10 	b       f30 <partition+0x78>
     f24:	3b bd 00 24 	addi    r29,r29,36
     f28:	37 ff ff ff 	addic.  r31,r31,-1
     f2c:	41 82 00 3c 	beq     f68 <partition+0xb0>
     f30:	7f 84 e3 78 	mr      r4,r28
     f34:	7f a3 eb 78 	mr      r3,r29
     f38:	7f 49 03 a6 	mtctr   r26
     f3c:	4e 80 04 21 	bctrl
     f40:	2c 03 00 00 	cmpwi   r3,0
     f44:	41 81 ff e0 	bgt     f24 <partition+0x6c>
     f48:	3b 7b 00 01 	addi    r27,r27,1
     f4c:	81 3e 80 0c 	lwz     r9,-32756(r30)
     f50:	1c 7b 00 24 	mulli   r3,r27,36
     f54:	7f a4 eb 78 	mr      r4,r29
     f58:	39 29 00 04 	addi    r9,r9,4
     f5c:	7c 69 1a 14 	add     r3,r9,r3
     f60:	4b ff fb 61 	bl      ac0 <swap_items>
     f64:	4b ff ff c0 	b       f24 <partition+0x6c>
     f68:	83 41 00 08 	lwz     r26,8(r1)
     f6c:	83 a1 00 14 	lwz     r29,20(r1)
     f70:	83 e1 00 1c 	lwz     r31,28(r1)
     f74:	3b 7b 00 01 	addi    r27,r27,1
     f78:	81 3e 80 0c 	lwz     r9,-32756(r30)
     f7c:	1c 7b 00 24 	mulli   r3,r27,36
     f80:	7f 84 e3 78 	mr      r4,r28
     f84:	39 29 00 04 	addi    r9,r9,4
     f88:	7c 69 1a 14 	add     r3,r9,r3
     f8c:	4b ff fb 35 	bl      ac0 <swap_items>
     f90:	7f 63 db 78 	mr      r3,r27
     f94:	80 01 00 24 	lwz     r0,36(r1)
     f98:	7c 08 03 a6 	mtlr    r0
     f9c:	83 61 00 0c 	lwz     r27,12(r1)
     fa0:	83 81 00 10 	lwz     r28,16(r1)
     fa4:	83 c1 00 18 	lwz     r30,24(r1)
     fa8:	38 21 00 20 	addi    r1,r1,32
     fac:	4e 80 00 20 	blr

00000fb0 <quick_sort>:
     fb0:	7c 03 20 00 	cmpw    r3,r4
     fb4:	4c 80 00 20 	bgelr
     fb8:	94 21 ff e0 	stwu    r1,-32(r1)
     fbc:	7c 08 02 a6 	mflr    r0
     fc0:	90 01 00 24 	stw     r0,36(r1)
     fc4:	93 61 00 0c 	stw     r27,12(r1)
     fc8:	93 81 00 10 	stw     r28,16(r1)
     fcc:	93 a1 00 14 	stw     r29,20(r1)
     fd0:	93 e1 00 1c 	stw     r31,28(r1)
     fd4:	7c 7d 1b 78 	mr      r29,r3
     fd8:	7c 9f 23 78 	mr      r31,r4
     fdc:	7c bc 2b 78 	mr      r28,r5
     fe0:	4b ff fe d9 	bl      eb8 <partition>
     fe4:	7c 7b 1b 78 	mr      r27,r3
     fe8:	7f 85 e3 78 	mr      r5,r28
     fec:	38 83 ff ff 	addi    r4,r3,-1
     ff0:	7f a3 eb 78 	mr      r3,r29
     ff4:	4b ff ff bd 	bl      fb0 <quick_sort>
     ff8:	7f 85 e3 78 	mr      r5,r28
     ffc:	7f e4 fb 78 	mr      r4,r31
    1000:	38 7b 00 01 	addi    r3,r27,1
    1004:	4b ff ff ad 	bl      fb0 <quick_sort>
    1008:	80 01 00 24 	lwz     r0,36(r1)
    100c:	7c 08 03 a6 	mtlr    r0
    1010:	83 61 00 0c 	lwz     r27,12(r1)
    1014:	83 81 00 10 	lwz     r28,16(r1)
    1018:	83 a1 00 14 	lwz     r29,20(r1)
    101c:	83 e1 00 1c 	lwz     r31,28(r1)
    1020:	38 21 00 20 	addi    r1,r1,32
    1024:	4e 80 00 20 	blr

00001028 <sort_by_name>:
    1028:	94 21 ff f0 	stwu    r1,-16(r1)
    102c:	7c 08 02 a6 	mflr    r0
    1030:	90 01 00 14 	stw     r0,20(r1)
    1034:	93 c1 00 08 	stw     r30,8(r1)
    1038:	42 9f 00 05 	bcl     20,4*cr7+so,103c <sort_by_name+0x14>
    103c:	7f c8 02 a6 	mflr    r30
    1040:	3f de 00 02 	addis   r30,r30,2
    1044:	3b de 6e 44 	addi    r30,r30,28228
    1048:	81 3e 80 0c 	lwz     r9,-32756(r30)
    104c:	80 89 00 00 	lwz     r4,0(r9)
    1050:	80 be 80 20 	lwz     r5,-32736(r30)
    1054:	38 84 ff ff 	addi    r4,r4,-1
    1058:	38 60 00 00 	li      r3,0
    105c:	4b ff ff 55 	bl      fb0 <quick_sort>
    1060:	80 01 00 14 	lwz     r0,20(r1)
    1064:	7c 08 03 a6 	mtlr    r0
    1068:	83 c1 00 08 	lwz     r30,8(r1)
    106c:	38 21 00 10 	addi    r1,r1,16
    1070:	4e 80 00 20 	blr

00001074 <sort_by_price>:
    1074:	94 21 ff f0 	stwu    r1,-16(r1)
    1078:	7c 08 02 a6 	mflr    r0
    107c:	90 01 00 14 	stw     r0,20(r1)
    1080:	93 c1 00 08 	stw     r30,8(r1)
    1084:	42 9f 00 05 	bcl     20,4*cr7+so,1088 <sort_by_price+0x14>
    1088:	7f c8 02 a6 	mflr    r30
    108c:	3f de 00 02 	addis   r30,r30,2
    1090:	3b de 6d f8 	addi    r30,r30,28152
    1094:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1098:	80 89 00 00 	lwz     r4,0(r9)
    109c:	80 be 80 24 	lwz     r5,-32732(r30)
    10a0:	38 84 ff ff 	addi    r4,r4,-1
    10a4:	38 60 00 00 	li      r3,0
    10a8:	4b ff ff 09 	bl      fb0 <quick_sort>
    10ac:	80 01 00 14 	lwz     r0,20(r1)
    10b0:	7c 08 03 a6 	mtlr    r0
    10b4:	83 c1 00 08 	lwz     r30,8(r1)
    10b8:	38 21 00 10 	addi    r1,r1,16
    10bc:	4e 80 00 20 	blr

000010c0 <total_quantity>:
    10c0:	94 21 ff f0 	stwu    r1,-16(r1)
    10c4:	7c 08 02 a6 	mflr    r0
    10c8:	90 01 00 14 	stw     r0,20(r1)
    10cc:	93 c1 00 08 	stw     r30,8(r1)
    10d0:	42 9f 00 05 	bcl     20,4*cr7+so,10d4 <total_quantity+0x14>
    10d4:	7f c8 02 a6 	mflr    r30
    10d8:	3f de 00 02 	addis   r30,r30,2
    10dc:	3b de 6d ac 	addi    r30,r30,28076
    10e0:	81 3e 80 0c 	lwz     r9,-32756(r30)
    10e4:	81 49 00 00 	lwz     r10,0(r9)
    10e8:	2c 0a 00 00 	cmpwi   r10,0
    10ec:	40 81 00 38 	ble     1124 <total_quantity+0x64>
    10f0:	39 29 00 04 	addi    r9,r9,4
    10f4:	38 60 00 00 	li      r3,0
    10f8:	7d 49 03 a6 	mtctr   r10
    10fc:	81 09 00 18 	lwz     r8,24(r9)
    1100:	7c 63 42 14 	add     r3,r3,r8
    1104:	39 4a ff ff 	addi    r10,r10,-1
    1108:	39 29 00 24 	addi    r9,r9,36
    110c:	42 00 ff f0 	bdnz    10fc <total_quantity+0x3c>
    1110:	80 01 00 14 	lwz     r0,20(r1)
    1114:	7c 08 03 a6 	mtlr    r0
    1118:	83 c1 00 08 	lwz     r30,8(r1)
    111c:	38 21 00 10 	addi    r1,r1,16
    1120:	4e 80 00 20 	blr
    1124:	38 60 00 00 	li      r3,0
    1128:	4b ff ff e8 	b       1110 <total_quantity+0x50>

0000112c <total_value>:
    112c:	94 21 ff f0 	stwu    r1,-16(r1)
    1130:	7c 08 02 a6 	mflr    r0
    1134:	90 01 00 14 	stw     r0,20(r1)
    1138:	93 c1 00 08 	stw     r30,8(r1)
    113c:	42 9f 00 05 	bcl     20,4*cr7+so,1140 <total_value+0x14>
    1140:	7f c8 02 a6 	mflr    r30
    1144:	3f de 00 02 	addis   r30,r30,2
    1148:	3b de 6d 40 	addi    r30,r30,27968
    114c:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1150:	81 09 00 00 	lwz     r8,0(r9)
    1154:	2c 08 00 00 	cmpwi   r8,0
    1158:	40 81 00 40 	ble     1198 <total_value+0x6c>
    115c:	39 29 00 04 	addi    r9,r9,4
    1160:	38 60 00 00 	li      r3,0
    1164:	7d 09 03 a6 	mtctr   r8
    1168:	81 49 00 18 	lwz     r10,24(r9)
    116c:	80 e9 00 1c 	lwz     r7,28(r9)
    1170:	7d 4a 39 d6 	mullw   r10,r10,r7
    1174:	7c 63 52 14 	add     r3,r3,r10
    1178:	39 08 ff ff 	addi    r8,r8,-1
    117c:	39 29 00 24 	addi    r9,r9,36
    1180:	42 00 ff e8 	bdnz    1168 <total_value+0x3c>
    1184:	80 01 00 14 	lwz     r0,20(r1)
    1188:	7c 08 03 a6 	mtlr    r0
    118c:	83 c1 00 08 	lwz     r30,8(r1)
    1190:	38 21 00 10 	addi    r1,r1,16
    1194:	4e 80 00 20 	blr
    1198:	38 60 00 00 	li      r3,0
    119c:	4b ff ff e8 	b       1184 <total_value+0x58>

000011a0 <category_value>:
    11a0:	94 21 ff f0 	stwu    r1,-16(r1)
    11a4:	7c 08 02 a6 	mflr    r0
    11a8:	90 01 00 14 	stw     r0,20(r1)
    11ac:	93 c1 00 08 	stw     r30,8(r1)
    11b0:	42 9f 00 05 	bcl     20,4*cr7+so,11b4 <category_value+0x14>
    11b4:	7f c8 02 a6 	mflr    r30
    11b8:	3f de 00 02 	addis   r30,r30,2
    11bc:	3b de 6c cc 	addi    r30,r30,27852
    11c0:	81 3e 80 0c 	lwz     r9,-32756(r30)
    11c4:	81 49 00 00 	lwz     r10,0(r9)
    11c8:	2c 0a 00 00 	cmpwi   r10,0
    11cc:	40 81 00 44 	ble     1210 <category_value+0x70>
    11d0:	7c 67 1b 78 	mr      r7,r3
    11d4:	39 29 00 04 	addi    r9,r9,4
    11d8:	38 60 00 00 	li      r3,0
    11dc:	7d 49 03 a6 	mtctr   r10
    11e0:	48 00 00 10 	b       11f0 <category_value+0x50>
    11e4:	39 4a ff ff 	addi    r10,r10,-1
    11e8:	39 29 00 24 	addi    r9,r9,36
    11ec:	42 40 00 28 	bdz     1214 <category_value+0x74>
    11f0:	81 09 00 20 	lwz     r8,32(r9)
    11f4:	7c 08 38 00 	cmpw    r8,r7
    11f8:	40 82 ff ec 	bne     11e4 <category_value+0x44>
    11fc:	81 09 00 18 	lwz     r8,24(r9)
    1200:	80 c9 00 1c 	lwz     r6,28(r9)
    1204:	7d 08 31 d6 	mullw   r8,r8,r6
    1208:	7c 63 42 14 	add     r3,r3,r8
    120c:	4b ff ff d8 	b       11e4 <category_value+0x44>
    1210:	38 60 00 00 	li      r3,0
    1214:	80 01 00 14 	lwz     r0,20(r1)
    1218:	7c 08 03 a6 	mtlr    r0
    121c:	83 c1 00 08 	lwz     r30,8(r1)
    1220:	38 21 00 10 	addi    r1,r1,16
    1224:	4e 80 00 20 	blr

00001228 <cheapest_item>:
    1228:	94 21 ff e0 	stwu    r1,-32(r1)
    122c:	7c 08 02 a6 	mflr    r0
    1230:	90 01 00 24 	stw     r0,36(r1)
    1234:	93 61 00 0c 	stw     r27,12(r1)
    1238:	93 c1 00 18 	stw     r30,24(r1)
    123c:	93 e1 00 1c 	stw     r31,28(r1)
    1240:	42 9f 00 05 	bcl     20,4*cr7+so,1244 <cheapest_item+0x1c>
    1244:	7f c8 02 a6 	mflr    r30
    1248:	3f de 00 02 	addis   r30,r30,2
    124c:	3b de 6c 3c 	addi    r30,r30,27708
    1250:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1254:	83 e9 00 00 	lwz     r31,0(r9)
    1258:	2c 1f 00 00 	cmpwi   r31,0
    125c:	40 81 00 88 	ble     12e4 <cheapest_item+0xbc>
    1260:	93 81 00 10 	stw     r28,16(r1)
    1264:	93 a1 00 14 	stw     r29,20(r1)
    1268:	3b a9 00 04 	addi    r29,r9,4
    126c:	3b 80 00 00 	li      r28,0
    1270:	3b 60 00 00 	li      r27,0
    1274:	48 00 00 08 	b       127c <cheapest_item+0x54>
    1278:	7f 9b e3 78 	mr      r27,r28
    127c:	3b 9c 00 01 	addi    r28,r28,1
    1280:	3b bd 00 24 	addi    r29,r29,36
    1284:	37 ff ff ff 	addic.  r31,r31,-1
    1288:	41 82 00 34 	beq     12bc <cheapest_item+0x94>
    128c:	2c 1b 00 00 	cmpwi   r27,0
    1290:	41 80 ff e8 	blt     1278 <cheapest_item+0x50>
    1294:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1298:	1c 9b 00 24 	mulli   r4,r27,36
    129c:	39 29 00 04 	addi    r9,r9,4
    12a0:	7c 89 22 14 	add     r4,r9,r4
    12a4:	7f a3 eb 78 	mr      r3,r29
    12a8:	4b ff f5 dd 	bl      884 <compare_prices>
    12ac:	2c 03 00 00 	cmpwi   r3,0
    12b0:	40 80 ff cc 	bge     127c <cheapest_item+0x54>
    12b4:	7f 9b e3 78 	mr      r27,r28
    12b8:	4b ff ff c4 	b       127c <cheapest_item+0x54>
    12bc:	83 81 00 10 	lwz     r28,16(r1)
    12c0:	83 a1 00 14 	lwz     r29,20(r1)
    12c4:	7f 63 db 78 	mr      r3,r27
    12c8:	80 01 00 24 	lwz     r0,36(r1)
    12cc:	7c 08 03 a6 	mtlr    r0
    12d0:	83 61 00 0c 	lwz     r27,12(r1)
    12d4:	83 c1 00 18 	lwz     r30,24(r1)
    12d8:	83 e1 00 1c 	lwz     r31,28(r1)
    12dc:	38 21 00 20 	addi    r1,r1,32
    12e0:	4e 80 00 20 	blr
    12e4:	3b 60 ff ff 	li      r27,-1
    12e8:	4b ff ff dc 	b       12c4 <cheapest_item+0x9c>

000012ec <dearest_item>:
    12ec:	94 21 ff e0 	stwu    r1,-32(r1)
    12f0:	7c 08 02 a6 	mflr    r0
    12f4:	90 01 00 24 	stw     r0,36(r1)
    12f8:	93 61 00 0c 	stw     r27,12(r1)
    12fc:	93 c1 00 18 	stw     r30,24(r1)
    1300:	93 e1 00 1c 	stw     r31,28(r1)
    1304:	42 9f 00 05 	bcl     20,4*cr7+so,1308 <dearest_item+0x1c>
    1308:	7f c8 02 a6 	mflr    r30
    130c:	3f de 00 02 	addis   r30,r30,2
    1310:	3b de 6b 78 	addi    r30,r30,27512
    1314:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1318:	83 e9 00 00 	lwz     r31,0(r9)
    131c:	2c 1f 00 00 	cmpwi   r31,0
    1320:	40 81 00 88 	ble     13a8 <dearest_item+0xbc>
    1324:	93 81 00 10 	stw     r28,16(r1)
    1328:	93 a1 00 14 	stw     r29,20(r1)
    132c:	3b a9 00 04 	addi    r29,r9,4
    1330:	3b 80 00 00 	li      r28,0
    1334:	3b 60 00 00 	li      r27,0
    1338:	48 00 00 08 	b       1340 <dearest_item+0x54>
    133c:	7f 9b e3 78 	mr      r27,r28
    1340:	3b 9c 00 01 	addi    r28,r28,1
    1344:	3b bd 00 24 	addi    r29,r29,36
    1348:	37 ff ff ff 	addic.  r31,r31,-1
    134c:	41 82 00 34 	beq     1380 <dearest_item+0x94>
    1350:	2c 1b 00 00 	cmpwi   r27,0
    1354:	41 80 ff e8 	blt     133c <dearest_item+0x50>
    1358:	81 3e 80 0c 	lwz     r9,-32756(r30)
    135c:	1c 9b 00 24 	mulli   r4,r27,36
    1360:	39 29 00 04 	addi    r9,r9,4
    1364:	7c 89 22 14 	add     r4,r9,r4
    1368:	7f a3 eb 78 	mr      r3,r29
    136c:	4b ff f5 19 	bl      884 <compare_prices>
    1370:	2c 03 00 00 	cmpwi   r3,0
    1374:	40 81 ff cc 	ble     1340 <dearest_item+0x54>
    1378:	7f 9b e3 78 	mr      r27,r28
    137c:	4b ff ff c4 	b       1340 <dearest_item+0x54>
    1380:	83 81 00 10 	lwz     r28,16(r1)
    1384:	83 a1 00 14 	lwz     r29,20(r1)
    1388:	7f 63 db 78 	mr      r3,r27
    138c:	80 01 00 24 	lwz     r0,36(r1)
    1390:	7c 08 03 a6 	mtlr    r0
    1394:	83 61 00 0c 	lwz     r27,12(r1)
    1398:	83 c1 00 18 	lwz     r30,24(r1)
    139c:	83 e1 00 1c 	lwz     r31,28(r1)
    13a0:	38 21 00 20 	addi    r1,r1,32
    13a4:	4e 80 00 20 	blr
    13a8:	3b 60 ff ff 	li      r27,-1
    13ac:	4b ff ff dc 	b       1388 <dearest_item+0x9c>

000013b0 <print_item>:
    13b0:	94 21 ff f0 	stwu    r1,-16(r1)
    13b4:	7c 08 02 a6 	mflr    r0
    13b8:	90 01 00 14 	stw     r0,20(r1)
    13bc:	93 c1 00 08 	stw     r30,8(r1)
    13c0:	42 9f 00 05 	bcl     20,4*cr7+so,13c4 <print_item+0x14>
    13c4:	7f c8 02 a6 	mflr    r30
    13c8:	3f de 00 02 	addis   r30,r30,2
    13cc:	3b de 6a bc 	addi    r30,r30,27324
    13d0:	7c 64 1b 78 	mr      r4,r3
    13d4:	80 e3 00 20 	lwz     r7,32(r3)
    13d8:	80 c3 00 1c 	lwz     r6,28(r3)
    13dc:	80 a3 00 18 	lwz     r5,24(r3)
    13e0:	80 7e 80 28 	lwz     r3,-32728(r30)
    13e4:	4c c6 31 82 	crclr   4*cr1+eq
    13e8:	48 00 08 89 	bl      1c70 <00008000.got2.plt_pic32.printf@@GLIBC_2.4>
    13ec:	80 01 00 14 	lwz     r0,20(r1)
    13f0:	7c 08 03 a6 	mtlr    r0
    13f4:	83 c1 00 08 	lwz     r30,8(r1)
    13f8:	38 21 00 10 	addi    r1,r1,16
    13fc:	4e 80 00 20 	blr

00001400 <print_header>:
    1400:	94 21 ff f0 	stwu    r1,-16(r1)
    1404:	7c 08 02 a6 	mflr    r0
    1408:	90 01 00 14 	stw     r0,20(r1)
    140c:	93 c1 00 08 	stw     r30,8(r1)
    1410:	42 9f 00 05 	bcl     20,4*cr7+so,1414 <print_header+0x14>
    1414:	7f c8 02 a6 	mflr    r30
    1418:	3f de 00 02 	addis   r30,r30,2
    141c:	3b de 6a 6c 	addi    r30,r30,27244
    1420:	7c 64 1b 78 	mr      r4,r3
    1424:	80 7e 80 2c 	lwz     r3,-32724(r30)
    1428:	4c c6 31 82 	crclr   4*cr1+eq
    142c:	48 00 08 45 	bl      1c70 <00008000.got2.plt_pic32.printf@@GLIBC_2.4>
    1430:	80 fe 80 30 	lwz     r7,-32720(r30)
    1434:	80 de 80 34 	lwz     r6,-32716(r30)
    1438:	80 be 80 38 	lwz     r5,-32712(r30)
    143c:	80 9e 80 3c 	lwz     r4,-32708(r30)
    1440:	80 7e 80 40 	lwz     r3,-32704(r30)
    1444:	4c c6 31 82 	crclr   4*cr1+eq
    1448:	48 00 08 29 	bl      1c70 <00008000.got2.plt_pic32.printf@@GLIBC_2.4>
    144c:	80 01 00 14 	lwz     r0,20(r1)
    1450:	7c 08 03 a6 	mtlr    r0
    1454:	83 c1 00 08 	lwz     r30,8(r1)
    1458:	38 21 00 10 	addi    r1,r1,16
    145c:	4e 80 00 20 	blr

00001460 <print_stock>:
    1460:	94 21 ff e0 	stwu    r1,-32(r1)
    1464:	7c 08 02 a6 	mflr    r0
    1468:	90 01 00 24 	stw     r0,36(r1)
    146c:	93 c1 00 18 	stw     r30,24(r1)
    1470:	42 9f 00 05 	bcl     20,4*cr7+so,1474 <print_stock+0x14>
    1474:	7f c8 02 a6 	mflr    r30
    1478:	3f de 00 02 	addis   r30,r30,2
    147c:	3b de 6a 0c 	addi    r30,r30,27148
    1480:	4b ff ff 81 	bl      1400 <print_header>
    1484:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1488:	81 29 00 00 	lwz     r9,0(r9)
    148c:	2c 09 00 00 	cmpwi   r9,0
    1490:	40 81 00 40 	ble     14d0 <print_stock+0x70>
    1494:	93 a1 00 14 	stw     r29,20(r1)
    1498:	93 e1 00 1c 	stw     r31,28(r1)
    149c:	83 fe 80 0c 	lwz     r31,-32756(r30)
    14a0:	3b ff 00 04 	addi    r31,r31,4
    14a4:	3b a0 00 00 	li      r29,0
    14a8:	7f e3 fb 78 	mr      r3,r31
    14ac:	4b ff ff 05 	bl      13b0 <print_item>
    14b0:	3b bd 00 01 	addi    r29,r29,1
    14b4:	3b ff 00 24 	addi    r31,r31,36
    14b8:	81 3e 80 0c 	lwz     r9,-32756(r30)
    14bc:	81 29 00 00 	lwz     r9,0(r9)
    14c0:	7c 09 e8 00 	cmpw    r9,r29
    14c4:	41 81 ff e4 	bgt     14a8 <print_stock+0x48>
    14c8:	83 a1 00 14 	lwz     r29,20(r1)
    14cc:	83 e1 00 1c 	lwz     r31,28(r1)
    14d0:	80 01 00 24 	lwz     r0,36(r1)
    14d4:	7c 08 03 a6 	mtlr    r0
    14d8:	83 c1 00 18 	lwz     r30,24(r1)
    14dc:	38 21 00 20 	addi    r1,r1,32
    14e0:	4e 80 00 20 	blr

000014e4 <print_summary>:
    14e4:	94 21 ff e0 	stwu    r1,-32(r1)
    14e8:	7c 08 02 a6 	mflr    r0
    14ec:	90 01 00 24 	stw     r0,36(r1)
    14f0:	93 a1 00 14 	stw     r29,20(r1)
    14f4:	93 c1 00 18 	stw     r30,24(r1)
    14f8:	93 e1 00 1c 	stw     r31,28(r1)
    14fc:	42 9f 00 05 	bcl     20,4*cr7+so,1500 <print_summary+0x1c>
    1500:	7f c8 02 a6 	mflr    r30
    1504:	3f de 00 02 	addis   r30,r30,2
    1508:	3b de 69 80 	addi    r30,r30,27008
    150c:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1510:	80 a9 00 00 	lwz     r5,0(r9)
    1514:	80 9e 80 44 	lwz     r4,-32700(r30)
    1518:	38 60 00 01 	li      r3,1
    151c:	4b ff f4 e1 	bl      9fc <log_number>
    1520:	4b ff fb a1 	bl      10c0 <total_quantity>
    1524:	7c 65 1b 78 	mr      r5,r3
    1528:	80 9e 80 48 	lwz     r4,-32696(r30)
    152c:	38 60 00 01 	li      r3,1
    1530:	4b ff f4 cd 	bl      9fc <log_number>
    1534:	4b ff fb f9 	bl      112c <total_value>
    1538:	7c 65 1b 78 	mr      r5,r3
    153c:	80 9e 80 4c 	lwz     r4,-32692(r30)
    1540:	38 60 00 01 	li      r3,1
    1544:	4b ff f4 b9 	bl      9fc <log_number>
    1548:	3b e0 00 00 	li      r31,0
    154c:	83 be 80 50 	lwz     r29,-32688(r30)
    1550:	7f e3 fb 78 	mr      r3,r31
    1554:	4b ff fc 4d 	bl      11a0 <category_value>
    1558:	7c 65 1b 78 	mr      r5,r3
    155c:	7f a4 eb 78 	mr      r4,r29
    1560:	38 60 00 01 	li      r3,1
    1564:	4b ff f4 99 	bl      9fc <log_number>
    1568:	3b ff 00 01 	addi    r31,r31,1
    156c:	2c 1f 00 04 	cmpwi   r31,4
    1570:	40 82 ff e0 	bne     1550 <print_summary+0x6c>
    1574:	80 01 00 24 	lwz     r0,36(r1)
    1578:	7c 08 03 a6 	mtlr    r0
    157c:	83 a1 00 14 	lwz     r29,20(r1)
    1580:	83 c1 00 18 	lwz     r30,24(r1)
    1584:	83 e1 00 1c 	lwz     r31,28(r1)
    1588:	38 21 00 20 	addi    r1,r1,32
    158c:	4e 80 00 20 	blr

00001590 <make_name>:
    1590:	94 21 ff c0 	stwu    r1,-64(r1)
    1594:	7c 08 02 a6 	mflr    r0
    1598:	90 01 00 44 	stw     r0,68(r1)
    159c:	93 a1 00 34 	stw     r29,52(r1)
    15a0:	93 c1 00 38 	stw     r30,56(r1)
    15a4:	93 e1 00 3c 	stw     r31,60(r1)
    15a8:	42 9f 00 05 	bcl     20,4*cr7+so,15ac <make_name+0x1c>
    15ac:	7f c8 02 a6 	mflr    r30
    15b0:	3f de 00 02 	addis   r30,r30,2
    15b4:	3b de 68 d4 	addi    r30,r30,26836
    15b8:	7c 7f 1b 78 	mr      r31,r3
    15bc:	7c 9d 23 78 	mr      r29,r4
    15c0:	4b ff f3 0d 	bl      8cc <next_random>
    15c4:	54 63 16 fa 	rlwinm  r3,r3,2,27,29
    15c8:	7f a7 eb 78 	mr      r7,r29
    15cc:	81 3e 80 54 	lwz     r9,-32684(r30)
    15d0:	7c c9 18 2e 	lwzx    r6,r9,r3
    15d4:	80 be 80 58 	lwz     r5,-32680(r30)
    15d8:	38 80 00 18 	li      r4,24
    15dc:	3b a1 00 08 	addi    r29,r1,8
    15e0:	7f a3 eb 78 	mr      r3,r29
    15e4:	4c c6 31 82 	crclr   4*cr1+eq
    15e8:	48 00 06 c9 	bl      1cb0 <00008000.got2.plt_pic32.snprintf@@GLIBC_2.4>
    15ec:	7f a4 eb 78 	mr      r4,r29
    15f0:	7f e3 fb 78 	mr      r3,r31
    15f4:	4b ff f4 7d 	bl      a70 <copy_name>
    15f8:	80 01 00 44 	lwz     r0,68(r1)
    15fc:	7c 08 03 a6 	mtlr    r0
    1600:	83 a1 00 34 	lwz     r29,52(r1)
    1604:	83 c1 00 38 	lwz     r30,56(r1)
    1608:	83 e1 00 3c 	lwz     r31,60(r1)
    160c:	38 21 00 40 	addi    r1,r1,64
    1610:	4e 80 00 20 	blr

00001614 <fill_stock>:
    1614:	94 21 ff c0 	stwu    r1,-64(r1)
    1618:	7c 08 02 a6 	mflr    r0
    161c:	90 01 00 44 	stw     r0,68(r1)
    1620:	93 81 00 30 	stw     r28,48(r1)
    1624:	7c 7c 1b 79 	mr.     r28,r3
    1628:	40 81 00 84 	ble     16ac <fill_stock+0x98>
    162c:	93 41 00 28 	stw     r26,40(r1)
    1630:	93 61 00 2c 	stw     r27,44(r1)
    1634:	93 a1 00 34 	stw     r29,52(r1)
    1638:	93 e1 00 3c 	stw     r31,60(r1)
    163c:	3b 60 00 00 	li      r27,0
    1640:	3b 41 00 08 	addi    r26,r1,8
    1644:	7f 64 db 78 	mr      r4,r27
    1648:	7f 43 d3 78 	mr      r3,r26
    164c:	4b ff ff 45 	bl      1590 <make_name>
    1650:	38 80 00 c8 	li      r4,200
    1654:	38 60 00 00 	li      r3,0
    1658:	4b ff f2 c9 	bl      920 <random_between>
    165c:	7c 7f 1b 78 	mr      r31,r3
    1660:	38 80 01 f4 	li      r4,500
    1664:	38 60 00 01 	li      r3,1
    1668:	4b ff f2 b9 	bl      920 <random_between>
    166c:	7c 7d 1b 78 	mr      r29,r3
    1670:	38 80 00 03 	li      r4,3
    1674:	38 60 00 00 	li      r3,0
    1678:	4b ff f2 a9 	bl      920 <random_between>
    167c:	7c 66 1b 78 	mr      r6,r3
    1680:	7f a5 eb 78 	mr      r5,r29
    1684:	7f e4 fb 78 	mr      r4,r31
    1688:	7f 43 d3 78 	mr      r3,r26
    168c:	4b ff f5 6d 	bl      bf8 <add_item>
    1690:	3b 7b 00 01 	addi    r27,r27,1
    1694:	37 9c ff ff 	addic.  r28,r28,-1
    1698:	40 82 ff ac 	bne     1644 <fill_stock+0x30>
    169c:	83 41 00 28 	lwz     r26,40(r1)
    16a0:	83 61 00 2c 	lwz     r27,44(r1)
    16a4:	83 a1 00 34 	lwz     r29,52(r1)
    16a8:	83 e1 00 3c 	lwz     r31,60(r1)
    16ac:	80 01 00 44 	lwz     r0,68(r1)
    16b0:	7c 08 03 a6 	mtlr    r0
    16b4:	83 81 00 30 	lwz     r28,48(r1)
    16b8:	38 21 00 40 	addi    r1,r1,64
    16bc:	4e 80 00 20 	blr

000016c0 <simulate_day>:
    16c0:	94 21 ff e0 	stwu    r1,-32(r1)
    16c4:	7c 08 02 a6 	mflr    r0
    16c8:	90 01 00 24 	stw     r0,36(r1)
    16cc:	93 61 00 0c 	stw     r27,12(r1)
    16d0:	93 81 00 10 	stw     r28,16(r1)
    16d4:	93 a1 00 14 	stw     r29,20(r1)
    16d8:	93 c1 00 18 	stw     r30,24(r1)
    16dc:	42 9f 00 05 	bcl     20,4*cr7+so,16e0 <simulate_day+0x20>
    16e0:	7f c8 02 a6 	mflr    r30
    16e4:	3f de 00 02 	addis   r30,r30,2
    16e8:	3b de 67 a0 	addi    r30,r30,26528
    16ec:	7c 7b 1b 78 	mr      r27,r3
    16f0:	38 80 00 08 	li      r4,8
    16f4:	38 60 00 01 	li      r3,1
    16f8:	4b ff f2 29 	bl      920 <random_between>
    16fc:	7c 7d 1b 79 	mr.     r29,r3
    1700:	40 81 00 cc 	ble     17cc <simulate_day+0x10c>
    1704:	93 41 00 08 	stw     r26,8(r1)
    1708:	93 e1 00 1c 	stw     r31,28(r1)
    170c:	3b 80 00 00 	li      r28,0
    1710:	83 5e 80 0c 	lwz     r26,-32756(r30)
    1714:	80 9a 00 00 	lwz     r4,0(r26)
    1718:	38 84 ff ff 	addi    r4,r4,-1
    171c:	38 60 00 00 	li      r3,0
    1720:	4b ff f2 01 	bl      920 <random_between>
    1724:	7c 7f 1b 78 	mr      r31,r3
    1728:	38 80 00 14 	li      r4,20
    172c:	38 60 00 01 	li      r3,1
    1730:	4b ff f1 f1 	bl      920 <random_between>
    1734:	7c 64 1b 78 	mr      r4,r3
    1738:	7f e3 fb 78 	mr      r3,r31
    173c:	4b ff f6 f9 	bl      e34 <sell>
    1740:	7f 9c 1a 14 	add     r28,r28,r3
    1744:	37 bd ff ff 	addic.  r29,r29,-1
    1748:	40 82 ff cc 	bne     1714 <simulate_day+0x54>
    174c:	83 41 00 08 	lwz     r26,8(r1)
    1750:	83 e1 00 1c 	lwz     r31,28(r1)
    1754:	3d 40 55 55 	lis     r10,21845
    1758:	61 4a 55 56 	ori     r10,r10,21846
    175c:	7d 5b 50 96 	mulhw   r10,r27,r10
    1760:	7f 69 fe 70 	srawi   r9,r27,31
    1764:	7d 29 50 50 	subf    r9,r9,r10
    1768:	1d 29 00 03 	mulli   r9,r9,3
    176c:	7c 1b 48 00 	cmpw    r27,r9
    1770:	41 82 00 64 	beq     17d4 <simulate_day+0x114>
    1774:	3d 40 66 66 	lis     r10,26214
    1778:	61 4a 66 67 	ori     r10,r10,26215
    177c:	7d 5b 50 96 	mulhw   r10,r27,r10
    1780:	7d 4a 0e 70 	srawi   r10,r10,1
    1784:	7f 69 fe 70 	srawi   r9,r27,31
    1788:	7d 29 50 50 	subf    r9,r9,r10
    178c:	1d 29 00 05 	mulli   r9,r9,5
    1790:	7c 1b 48 00 	cmpw    r27,r9
    1794:	41 82 00 50 	beq     17e4 <simulate_day+0x124>
    1798:	7f 85 e3 78 	mr      r5,r28
    179c:	80 9e 80 5c 	lwz     r4,-32676(r30)
    17a0:	38 60 00 02 	li      r3,2
    17a4:	4b ff f2 59 	bl      9fc <log_number>
    17a8:	7f 83 e3 78 	mr      r3,r28
    17ac:	80 01 00 24 	lwz     r0,36(r1)
    17b0:	7c 08 03 a6 	mtlr    r0
    17b4:	83 61 00 0c 	lwz     r27,12(r1)
    17b8:	83 81 00 10 	lwz     r28,16(r1)
    17bc:	83 a1 00 14 	lwz     r29,20(r1)
    17c0:	83 c1 00 18 	lwz     r30,24(r1)
    17c4:	38 21 00 20 	addi    r1,r1,32
    17c8:	4e 80 00 20 	blr
    17cc:	3b 80 00 00 	li      r28,0
    17d0:	4b ff ff 84 	b       1754 <simulate_day+0x94>
    17d4:	4b ff fa 55 	bl      1228 <cheapest_item>
    17d8:	38 80 00 32 	li      r4,50
    17dc:	4b ff f5 e5 	bl      dc0 <restock>
    17e0:	4b ff ff 94 	b       1774 <simulate_day+0xb4>
    17e4:	4b ff fb 09 	bl      12ec <dearest_item>
    17e8:	38 80 00 0a 	li      r4,10
    17ec:	4b ff f5 d5 	bl      dc0 <restock>
    17f0:	4b ff ff a8 	b       1798 <simulate_day+0xd8>

000017f4 <simulate_week>:
    17f4:	94 21 ff e0 	stwu    r1,-32(r1)
    17f8:	7c 08 02 a6 	mflr    r0
    17fc:	90 01 00 24 	stw     r0,36(r1)
    1800:	93 81 00 10 	stw     r28,16(r1)
    1804:	93 a1 00 14 	stw     r29,20(r1)
    1808:	93 c1 00 18 	stw     r30,24(r1)
    180c:	93 e1 00 1c 	stw     r31,28(r1)
    1810:	42 9f 00 05 	bcl     20,4*cr7+so,1814 <simulate_week+0x20>
    1814:	7f c8 02 a6 	mflr    r30
    1818:	3f de 00 02 	addis   r30,r30,2
    181c:	3b de 66 6c 	addi    r30,r30,26220
    1820:	1f e3 00 07 	mulli   r31,r3,7
    1824:	3b a0 00 07 	li      r29,7
    1828:	3b 80 00 00 	li      r28,0
    182c:	7f e3 fb 78 	mr      r3,r31
    1830:	4b ff fe 91 	bl      16c0 <simulate_day>
    1834:	7f 9c 1a 14 	add     r28,r28,r3
    1838:	3b ff 00 01 	addi    r31,r31,1
    183c:	37 bd ff ff 	addic.  r29,r29,-1
    1840:	40 82 ff ec 	bne     182c <simulate_week+0x38>
    1844:	7f 85 e3 78 	mr      r5,r28
    1848:	80 9e 80 60 	lwz     r4,-32672(r30)
    184c:	38 60 00 01 	li      r3,1
    1850:	4b ff f1 ad 	bl      9fc <log_number>
    1854:	7f 83 e3 78 	mr      r3,r28
    1858:	80 01 00 24 	lwz     r0,36(r1)
    185c:	7c 08 03 a6 	mtlr    r0
    1860:	83 81 00 10 	lwz     r28,16(r1)
    1864:	83 a1 00 14 	lwz     r29,20(r1)
    1868:	83 c1 00 18 	lwz     r30,24(r1)
    186c:	83 e1 00 1c 	lwz     r31,28(r1)
    1870:	38 21 00 20 	addi    r1,r1,32
    1874:	4e 80 00 20 	blr

00001878 <fibonacci>:
    1878:	94 21 ff e0 	stwu    r1,-32(r1)
    187c:	7c 08 02 a6 	mflr    r0
    1880:	90 01 00 24 	stw     r0,36(r1)
    1884:	93 e1 00 1c 	stw     r31,28(r1)
    1888:	7c 7f 1b 78 	mr      r31,r3
    188c:	2c 03 00 01 	cmpwi   r3,1
    1890:	41 81 00 1c 	bgt     18ac <fibonacci+0x34>
    1894:	7f e3 fb 78 	mr      r3,r31
    1898:	80 01 00 24 	lwz     r0,36(r1)
    189c:	7c 08 03 a6 	mtlr    r0
    18a0:	83 e1 00 1c 	lwz     r31,28(r1)
    18a4:	38 21 00 20 	addi    r1,r1,32
    18a8:	4e 80 00 20 	blr
    18ac:	93 a1 00 14 	stw     r29,20(r1)
    18b0:	38 63 ff ff 	addi    r3,r3,-1
    18b4:	4b ff ff c5 	bl      1878 <fibonacci>
    18b8:	7c 7d 1b 78 	mr      r29,r3
    18bc:	38 7f ff fe 	addi    r3,r31,-2
    18c0:	4b ff ff b9 	bl      1878 <fibonacci>
    18c4:	7f fd 1a 14 	add     r31,r29,r3
    18c8:	83 a1 00 14 	lwz     r29,20(r1)
    18cc:	4b ff ff c8 	b       1894 <fibonacci+0x1c>

000018d0 <checksum_block>:
    18d0:	2c 04 00 00 	cmpwi   r4,0
    18d4:	40 81 00 2c 	ble     1900 <checksum_block+0x30>
    18d8:	39 23 ff ff 	addi    r9,r3,-1
    18dc:	38 60 00 00 	li      r3,0
    18e0:	7c 89 03 a6 	mtctr   r4
    18e4:	54 63 08 3e 	rotlwi  r3,r3,1
    18e8:	8d 49 00 01 	lbzu    r10,1(r9)
    18ec:	7d 43 1a 78 	xor     r3,r10,r3
    18f0:	38 84 ff ff 	addi    r4,r4,-1
    18f4:	42 00 ff f0 	bdnz    18e4 <checksum_block+0x14>
    18f8:	54 63 00 7e 	clrlwi  r3,r3,1
    18fc:	4e 80 00 20 	blr
    1900:	38 60 00 00 	li      r3,0
    1904:	4b ff ff f4 	b       18f8 <checksum_block+0x28>

00001908 <stock_checksum>:
    1908:	94 21 f6 f0 	stwu    r1,-2320(r1)
    190c:	7c 08 02 a6 	mflr    r0
    1910:	90 01 09 14 	stw     r0,2324(r1)
    1914:	93 c1 09 08 	stw     r30,2312(r1)
    1918:	93 e1 09 0c 	stw     r31,2316(r1)
    191c:	42 9f 00 05 	bcl     20,4*cr7+so,1920 <stock_checksum+0x18>
    1920:	7f c8 02 a6 	mflr    r30
    1924:	3f de 00 02 	addis   r30,r30,2
    1928:	3b de 65 60 	addi    r30,r30,25952
    192c:	3b e1 00 08 	addi    r31,r1,8
    1930:	38 a0 09 00 	li      r5,2304
    1934:	80 9e 80 0c 	lwz     r4,-32756(r30)
    1938:	38 84 00 04 	addi    r4,r4,4
    193c:	7f e3 fb 78 	mr      r3,r31
    1940:	48 00 03 41 	bl      1c80 <00008000.got2.plt_pic32.memcpy@@GLIBC_2.0>
    1944:	38 80 09 00 	li      r4,2304
    1948:	7f e3 fb 78 	mr      r3,r31
    194c:	4b ff ff 85 	bl      18d0 <checksum_block>
    1950:	80 01 09 14 	lwz     r0,2324(r1)
    1954:	7c 08 03 a6 	mtlr    r0
    1958:	83 c1 09 08 	lwz     r30,2312(r1)
    195c:	83 e1 09 0c 	lwz     r31,2316(r1)
    1960:	38 21 09 10 	addi    r1,r1,2320
    1964:	4e 80 00 20 	blr

00001968 <audit>:
    1968:	94 21 ff d0 	stwu    r1,-48(r1)
    196c:	7c 08 02 a6 	mflr    r0
    1970:	90 01 00 34 	stw     r0,52(r1)
    1974:	93 21 00 14 	stw     r25,20(r1)
    1978:	93 a1 00 24 	stw     r29,36(r1)
    197c:	93 c1 00 28 	stw     r30,40(r1)
    1980:	42 9f 00 05 	bcl     20,4*cr7+so,1984 <audit+0x1c>
    1984:	7f c8 02 a6 	mflr    r30
    1988:	3f de 00 02 	addis   r30,r30,2
    198c:	3b de 64 fc 	addi    r30,r30,25852
    1990:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1994:	83 29 00 00 	lwz     r25,0(r9)
    1998:	2c 19 00 00 	cmpwi   r25,0
    199c:	40 81 00 b8 	ble     1a54 <audit+0xec>
    19a0:	93 41 00 18 	stw     r26,24(r1)
    19a4:	93 61 00 1c 	stw     r27,28(r1)
    19a8:	93 81 00 20 	stw     r28,32(r1)
    19ac:	93 e1 00 2c 	stw     r31,44(r1)
    19b0:	3b 89 00 04 	addi    r28,r9,4
    19b4:	7f 3b cb 78 	mr      r27,r25
    19b8:	3b a0 00 00 	li      r29,0
    19bc:	83 fc 00 18 	lwz     r31,24(r28)
    19c0:	38 a0 27 0f 	li      r5,9999
    19c4:	38 80 00 00 	li      r4,0
    19c8:	7f e3 fb 78 	mr      r3,r31
    19cc:	4b ff ef a5 	bl      970 <clamp>
    19d0:	7f ff 1a 78 	xor     r31,r31,r3
    19d4:	33 ff ff ff 	addic   r31,r31,-1
    19d8:	7f bd 01 94 	addze   r29,r29
    19dc:	7f 83 e3 78 	mr      r3,r28
    19e0:	4b ff f1 69 	bl      b48 <find_item>
    19e4:	7d 3b c8 50 	subf    r9,r27,r25
    19e8:	7c 63 4a 78 	xor     r3,r3,r9
    19ec:	30 63 ff ff 	addic   r3,r3,-1
    19f0:	7f bd 01 94 	addze   r29,r29
    19f4:	3b 9c 00 24 	addi    r28,r28,36
    19f8:	37 7b ff ff 	addic.  r27,r27,-1
    19fc:	40 82 ff c0 	bne     19bc <audit+0x54>
    1a00:	83 41 00 18 	lwz     r26,24(r1)
    1a04:	83 61 00 1c 	lwz     r27,28(r1)
    1a08:	83 81 00 20 	lwz     r28,32(r1)
    1a0c:	83 e1 00 2c 	lwz     r31,44(r1)
    1a10:	7f a5 eb 78 	mr      r5,r29
    1a14:	80 9e 80 64 	lwz     r4,-32668(r30)
    1a18:	38 60 00 01 	li      r3,1
    1a1c:	4b ff ef e1 	bl      9fc <log_number>
    1a20:	4b ff fe e9 	bl      1908 <stock_checksum>
    1a24:	7c 65 1b 78 	mr      r5,r3
    1a28:	80 9e 80 68 	lwz     r4,-32664(r30)
    1a2c:	38 60 00 02 	li      r3,2
    1a30:	4b ff ef cd 	bl      9fc <log_number>
    1a34:	7f a3 eb 78 	mr      r3,r29
    1a38:	80 01 00 34 	lwz     r0,52(r1)
    1a3c:	7c 08 03 a6 	mtlr    r0
    1a40:	83 21 00 14 	lwz     r25,20(r1)
    1a44:	83 a1 00 24 	lwz     r29,36(r1)
    1a48:	83 c1 00 28 	lwz     r30,40(r1)
    1a4c:	38 21 00 30 	addi    r1,r1,48
    1a50:	4e 80 00 20 	blr
    1a54:	3b a0 00 00 	li      r29,0
    1a58:	4b ff ff b8 	b       1a10 <audit+0xa8>

00001a5c <discard_empty>:
    1a5c:	94 21 ff e0 	stwu    r1,-32(r1)
    1a60:	7c 08 02 a6 	mflr    r0
    1a64:	90 01 00 24 	stw     r0,36(r1)
    1a68:	93 a1 00 14 	stw     r29,20(r1)
    1a6c:	93 c1 00 18 	stw     r30,24(r1)
    1a70:	42 9f 00 05 	bcl     20,4*cr7+so,1a74 <discard_empty+0x18>
    1a74:	7f c8 02 a6 	mflr    r30
    1a78:	3f de 00 02 	addis   r30,r30,2
    1a7c:	3b de 64 0c 	addi    r30,r30,25612
    1a80:	81 3e 80 0c 	lwz     r9,-32756(r30)
    1a84:	81 29 00 00 	lwz     r9,0(r9)
    1a88:	37 a9 ff ff 	addic.  r29,r9,-1
    1a8c:	41 80 00 48 	blt     1ad4 <discard_empty+0x78>
    1a90:	93 e1 00 1c 	stw     r31,28(r1)
    1a94:	1d 29 00 24 	mulli   r9,r9,36
    1a98:	83 fe 80 0c 	lwz     r31,-32756(r30)
    1a9c:	7f ff 4a 14 	add     r31,r31,r9
    1aa0:	3b ff ff f8 	addi    r31,r31,-8
    1aa4:	48 00 00 14 	b       1ab8 <discard_empty+0x5c>
    1aa8:	3b bd ff ff 	addi    r29,r29,-1
    1aac:	3b ff ff dc 	addi    r31,r31,-36
    1ab0:	2c 1d ff ff 	cmpwi   r29,-1
    1ab4:	41 82 00 1c 	beq     1ad0 <discard_empty+0x74>
    1ab8:	81 3f 00 00 	lwz     r9,0(r31)
    1abc:	2c 09 00 00 	cmpwi   r9,0
    1ac0:	40 82 ff e8 	bne     1aa8 <discard_empty+0x4c>
    1ac4:	7f a3 eb 78 	mr      r3,r29
    1ac8:	4b ff f2 2d 	bl      cf4 <remove_item>
    1acc:	4b ff ff dc 	b       1aa8 <discard_empty+0x4c>
    1ad0:	83 e1 00 1c 	lwz     r31,28(r1)
    1ad4:	80 01 00 24 	lwz     r0,36(r1)
    1ad8:	7c 08 03 a6 	mtlr    r0
    1adc:	83 a1 00 14 	lwz     r29,20(r1)
    1ae0:	83 c1 00 18 	lwz     r30,24(r1)
    1ae4:	38 21 00 20 	addi    r1,r1,32
    1ae8:	4e 80 00 20 	blr

00001aec <parse_level>:
    1aec:	94 21 ff f0 	stwu    r1,-16(r1)
    1af0:	7c 08 02 a6 	mflr    r0
    1af4:	90 01 00 14 	stw     r0,20(r1)
    1af8:	93 c1 00 08 	stw     r30,8(r1)
    1afc:	42 9f 00 05 	bcl     20,4*cr7+so,1b00 <parse_level+0x14>
    1b00:	7f c8 02 a6 	mflr    r30
    1b04:	3f de 00 02 	addis   r30,r30,2
    1b08:	3b de 63 80 	addi    r30,r30,25472
    1b0c:	48 00 01 c5 	bl      1cd0 <00008000.got2.plt_pic32.atoi@@GLIBC_2.0>
    1b10:	4b ff ee 81 	bl      990 <absolute>
    1b14:	38 a0 00 03 	li      r5,3
    1b18:	38 80 00 00 	li      r4,0
    1b1c:	4b ff ee 55 	bl      970 <clamp>
    1b20:	80 01 00 14 	lwz     r0,20(r1)
    1b24:	7c 08 03 a6 	mtlr    r0
    1b28:	83 c1 00 08 	lwz     r30,8(r1)
    1b2c:	38 21 00 10 	addi    r1,r1,16
    1b30:	4e 80 00 20 	blr

00001b34 <run_report>:
    1b34:	94 21 ff f0 	stwu    r1,-16(r1)
    1b38:	7c 08 02 a6 	mflr    r0
    1b3c:	90 01 00 14 	stw     r0,20(r1)
    1b40:	93 c1 00 08 	stw     r30,8(r1)
    1b44:	42 9f 00 05 	bcl     20,4*cr7+so,1b48 <run_report+0x14>
    1b48:	7f c8 02 a6 	mflr    r30
    1b4c:	3f de 00 02 	addis   r30,r30,2
    1b50:	3b de 63 38 	addi    r30,r30,25400
    1b54:	4b ff f4 d5 	bl      1028 <sort_by_name>
    1b58:	80 7e 80 6c 	lwz     r3,-32660(r30)
    1b5c:	4b ff f9 05 	bl      1460 <print_stock>
    1b60:	4b ff f5 15 	bl      1074 <sort_by_price>
    1b64:	80 7e 80 70 	lwz     r3,-32656(r30)
    1b68:	4b ff f8 f9 	bl      1460 <print_stock>
    1b6c:	4b ff f9 79 	bl      14e4 <print_summary>
    1b70:	80 01 00 14 	lwz     r0,20(r1)
    1b74:	7c 08 03 a6 	mtlr    r0
    1b78:	83 c1 00 08 	lwz     r30,8(r1)
    1b7c:	38 21 00 10 	addi    r1,r1,16
    1b80:	4e 80 00 20 	blr

00001b84 <main>:
    1b84:	94 21 ff e0 	stwu    r1,-32(r1)
    1b88:	7c 08 02 a6 	mflr    r0
    1b8c:	90 01 00 24 	stw     r0,36(r1)
    1b90:	93 a1 00 14 	stw     r29,20(r1)
    1b94:	93 c1 00 18 	stw     r30,24(r1)
    1b98:	93 e1 00 1c 	stw     r31,28(r1)
    1b9c:	42 9f 00 05 	bcl     20,4*cr7+so,1ba0 <main+0x1c>
    1ba0:	7f c8 02 a6 	mflr    r30
    1ba4:	3f de 00 02 	addis   r30,r30,2
    1ba8:	3b de 62 e0 	addi    r30,r30,25312
    1bac:	2c 03 00 01 	cmpwi   r3,1
    1bb0:	40 81 00 14 	ble     1bc4 <main+0x40>
    1bb4:	80 64 00 04 	lwz     r3,4(r4)
    1bb8:	4b ff ff 35 	bl      1aec <parse_level>
    1bbc:	81 3e 80 00 	lwz     r9,-32768(r30)
    1bc0:	90 69 00 04 	stw     r3,4(r9)
    1bc4:	38 60 00 28 	li      r3,40
    1bc8:	4b ff fa 4d 	bl      1614 <fill_stock>
    1bcc:	4b ff ff 69 	bl      1b34 <run_report>
    1bd0:	3b e0 00 00 	li      r31,0
    1bd4:	3b a0 00 00 	li      r29,0
    1bd8:	7f e3 fb 78 	mr      r3,r31
    1bdc:	4b ff fc 19 	bl      17f4 <simulate_week>
    1be0:	7f bd 1a 14 	add     r29,r29,r3
    1be4:	3b ff 00 01 	addi    r31,r31,1
    1be8:	2c 1f 00 04 	cmpwi   r31,4
    1bec:	40 82 ff ec 	bne     1bd8 <main+0x54>
    1bf0:	4b ff fe 6d 	bl      1a5c <discard_empty>
    1bf4:	7f a5 eb 78 	mr      r5,r29
    1bf8:	80 9e 80 5c 	lwz     r4,-32676(r30)
    1bfc:	38 60 00 00 	li      r3,0
    1c00:	4b ff ed fd 	bl      9fc <log_number>
    1c04:	38 60 00 0f 	li      r3,15
    1c08:	4b ff fc 71 	bl      1878 <fibonacci>
    1c0c:	7c 65 1b 78 	mr      r5,r3
    1c10:	80 9e 80 74 	lwz     r4,-32652(r30)
    1c14:	38 60 00 00 	li      r3,0
    1c18:	4b ff ed e5 	bl      9fc <log_number>
    1c1c:	4b ff fd 4d 	bl      1968 <audit>
    1c20:	4b ff ff 15 	bl      1b34 <run_report>
    1c24:	39 3d ff ff 	addi    r9,r29,-1
    1c28:	7f a3 4b 78 	or      r3,r29,r9
    1c2c:	54 63 0f fe 	srwi    r3,r3,31
    1c30:	80 01 00 24 	lwz     r0,36(r1)
    1c34:	7c 08 03 a6 	mtlr    r0
    1c38:	83 a1 00 14 	lwz     r29,20(r1)
    1c3c:	83 c1 00 18 	lwz     r30,24(r1)
    1c40:	83 e1 00 1c 	lwz     r31,28(r1)
    1c44:	38 21 00 20 	addi    r1,r1,32
    1c48:	4e 80 00 20 	blr
    1c4c:	60 00 00 00 	nop

00001c50 <00008000.got2.plt_pic32.strcmp@@GLIBC_2.0>:
    1c50:	81 7e 81 80 	lwz     r11,-32384(r30)
    1c54:	7d 69 03 a6 	mtctr   r11
    1c58:	4e 80 04 20 	bctr
    1c5c:	60 00 00 00 	nop

00001c60 <00000000.plt_pic32.__libc_start_main@@GLIBC_2.34>:
    1c60:	81 7e 00 10 	lwz     r11,16(r30)
    1c64:	7d 69 03 a6 	mtctr   r11
    1c68:	4e 80 04 20 	bctr
    1c6c:	60 00 00 00 	nop

00001c70 <00008000.got2.plt_pic32.printf@@GLIBC_2.4>:
    1c70:	81 7e 81 88 	lwz     r11,-32376(r30)
    1c74:	7d 69 03 a6 	mtctr   r11
    1c78:	4e 80 04 20 	bctr
    1c7c:	60 00 00 00 	nop

00001c80 <00008000.got2.plt_pic32.memcpy@@GLIBC_2.0>:
    1c80:	81 7e 81 8c 	lwz     r11,-32372(r30)
    1c84:	7d 69 03 a6 	mtctr   r11
    1c88:	4e 80 04 20 	bctr
    1c8c:	60 00 00 00 	nop

00001c90 <00008000.got2.plt_pic32.__cxa_finalize@@GLIBC_2.1.3>:
    1c90:	81 7e 81 ac 	lwz     r11,-32340(r30)
    1c94:	7d 69 03 a6 	mtctr   r11
    1c98:	4e 80 04 20 	bctr
    1c9c:	60 00 00 00 	nop

00001ca0 <00000000.plt_pic32.__gmon_start__>:
    1ca0:	81 7e 00 20 	lwz     r11,32(r30)
    1ca4:	7d 69 03 a6 	mtctr   r11
    1ca8:	4e 80 04 20 	bctr
    1cac:	60 00 00 00 	nop

00001cb0 <00008000.got2.plt_pic32.snprintf@@GLIBC_2.4>:
    1cb0:	81 7e 81 98 	lwz     r11,-32360(r30)
    1cb4:	7d 69 03 a6 	mtctr   r11
    1cb8:	4e 80 04 20 	bctr
    1cbc:	60 00 00 00 	nop

00001cc0 <00008000.got2.plt_pic32.strncpy@@GLIBC_2.0>:
    1cc0:	81 7e 81 9c 	lwz     r11,-32356(r30)
    1cc4:	7d 69 03 a6 	mtctr   r11
    1cc8:	4e 80 04 20 	bctr
    1ccc:	60 00 00 00 	nop

00001cd0 <00008000.got2.plt_pic32.atoi@@GLIBC_2.0>:
    1cd0:	81 7e 81 a0 	lwz     r11,-32352(r30)
    1cd4:	7d 69 03 a6 	mtctr   r11
    1cd8:	4e 80 04 20 	bctr
    1cdc:	60 00 00 00 	nop

00001ce0 <__glink>:
    1ce0:	60 00 00 00 	nop
    1ce4:	60 00 00 00 	nop
    1ce8:	60 00 00 00 	nop
    1cec:	60 00 00 00 	nop
    1cf0:	60 00 00 00 	nop
    1cf4:	60 00 00 00 	nop
    1cf8:	60 00 00 00 	nop
    1cfc:	60 00 00 00 	nop

00001d00 <__glink_PLTresolve>:
    1d00:	3d 6b 00 00 	addis   r11,r11,0
    1d04:	7c 08 02 a6 	mflr    r0
    1d08:	42 9f 00 05 	bcl     20,4*cr7+so,1d0c <__glink_PLTresolve+0xc>
    1d0c:	39 6b 00 2c 	addi    r11,r11,44
    1d10:	7d 88 02 a6 	mflr    r12
    1d14:	7c 08 03 a6 	mtlr    r0
    1d18:	7d 6c 58 50 	subf    r11,r12,r11
    1d1c:	3d 8c 00 02 	addis   r12,r12,2
    1d20:	80 0c e2 ec 	lwz     r0,-7444(r12)
    1d24:	81 8c e2 f0 	lwz     r12,-7440(r12)
    1d28:	7c 09 03 a6 	mtctr   r0
    1d2c:	7c 0b 5a 14 	add     r0,r11,r11
    1d30:	7d 60 5a 14 	add     r11,r0,r11
    1d34:	4e 80 04 20 	bctr
    1d38:	60 00 00 00 	nop
    1d3c:	60 00 00 00 	nop

Disassembly of section .fini:

00001d40 <_fini>:
    1d40:	94 21 ff f0 	stwu    r1,-16(r1)
    1d44:	7c 08 02 a6 	mflr    r0
    1d48:	90 01 00 14 	stw     r0,20(r1)
    1d4c:	93 c1 00 08 	stw     r30,8(r1)
    1d50:	42 9f 00 05 	bcl     20,4*cr7+so,1d54 <_fini+0x14>
    1d54:	7f c8 02 a6 	mflr    r30
    1d58:	80 01 00 14 	lwz     r0,20(r1)
    1d5c:	7c 08 03 a6 	mtlr    r0
    1d60:	83 c1 00 08 	lwz     r30,8(r1)
    1d64:	38 21 00 10 	addi    r1,r1,16
    1d68:	4e 80 00 20 	blr
