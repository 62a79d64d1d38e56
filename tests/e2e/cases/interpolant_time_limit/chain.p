% The derivation of interpolant_shared_premises with a1(k) read inside a
% right marker: its pair reaches the refutation once for each of the 2^39
% paths to it, so the interpolant cannot be built within the time limit.
talvoro(right_formula).
cnf(a1, axiom, a1(k)).
talvoro(end_formula).
cnf(ab1, axiom, ~a1(X) | b1(X)).
cnf(ac1, axiom, ~a1(X) | c1(X)).
cnf(bc1, axiom, ~b1(X) | ~c1(X) | a2(X)).
cnf(ab2, axiom, ~a2(X) | b2(X)).
cnf(ac2, axiom, ~a2(X) | c2(X)).
cnf(bc2, axiom, ~b2(X) | ~c2(X) | a3(X)).
cnf(ab3, axiom, ~a3(X) | b3(X)).
cnf(ac3, axiom, ~a3(X) | c3(X)).
cnf(bc3, axiom, ~b3(X) | ~c3(X) | a4(X)).
cnf(ab4, axiom, ~a4(X) | b4(X)).
cnf(ac4, axiom, ~a4(X) | c4(X)).
cnf(bc4, axiom, ~b4(X) | ~c4(X) | a5(X)).
cnf(ab5, axiom, ~a5(X) | b5(X)).
cnf(ac5, axiom, ~a5(X) | c5(X)).
cnf(bc5, axiom, ~b5(X) | ~c5(X) | a6(X)).
cnf(ab6, axiom, ~a6(X) | b6(X)).
cnf(ac6, axiom, ~a6(X) | c6(X)).
cnf(bc6, axiom, ~b6(X) | ~c6(X) | a7(X)).
cnf(ab7, axiom, ~a7(X) | b7(X)).
cnf(ac7, axiom, ~a7(X) | c7(X)).
cnf(bc7, axiom, ~b7(X) | ~c7(X) | a8(X)).
cnf(ab8, axiom, ~a8(X) | b8(X)).
cnf(ac8, axiom, ~a8(X) | c8(X)).
cnf(bc8, axiom, ~b8(X) | ~c8(X) | a9(X)).
cnf(ab9, axiom, ~a9(X) | b9(X)).
cnf(ac9, axiom, ~a9(X) | c9(X)).
cnf(bc9, axiom, ~b9(X) | ~c9(X) | a10(X)).
cnf(ab10, axiom, ~a10(X) | b10(X)).
cnf(ac10, axiom, ~a10(X) | c10(X)).
cnf(bc10, axiom, ~b10(X) | ~c10(X) | a11(X)).
cnf(ab11, axiom, ~a11(X) | b11(X)).
cnf(ac11, axiom, ~a11(X) | c11(X)).
cnf(bc11, axiom, ~b11(X) | ~c11(X) | a12(X)).
cnf(ab12, axiom, ~a12(X) | b12(X)).
cnf(ac12, axiom, ~a12(X) | c12(X)).
cnf(bc12, axiom, ~b12(X) | ~c12(X) | a13(X)).
cnf(ab13, axiom, ~a13(X) | b13(X)).
cnf(ac13, axiom, ~a13(X) | c13(X)).
cnf(bc13, axiom, ~b13(X) | ~c13(X) | a14(X)).
cnf(ab14, axiom, ~a14(X) | b14(X)).
cnf(ac14, axiom, ~a14(X) | c14(X)).
cnf(bc14, axiom, ~b14(X) | ~c14(X) | a15(X)).
cnf(ab15, axiom, ~a15(X) | b15(X)).
cnf(ac15, axiom, ~a15(X) | c15(X)).
cnf(bc15, axiom, ~b15(X) | ~c15(X) | a16(X)).
cnf(ab16, axiom, ~a16(X) | b16(X)).
cnf(ac16, axiom, ~a16(X) | c16(X)).
cnf(bc16, axiom, ~b16(X) | ~c16(X) | a17(X)).
cnf(ab17, axiom, ~a17(X) | b17(X)).
cnf(ac17, axiom, ~a17(X) | c17(X)).
cnf(bc17, axiom, ~b17(X) | ~c17(X) | a18(X)).
cnf(ab18, axiom, ~a18(X) | b18(X)).
cnf(ac18, axiom, ~a18(X) | c18(X)).
cnf(bc18, axiom, ~b18(X) | ~c18(X) | a19(X)).
cnf(ab19, axiom, ~a19(X) | b19(X)).
cnf(ac19, axiom, ~a19(X) | c19(X)).
cnf(bc19, axiom, ~b19(X) | ~c19(X) | a20(X)).
cnf(ab20, axiom, ~a20(X) | b20(X)).
cnf(ac20, axiom, ~a20(X) | c20(X)).
cnf(bc20, axiom, ~b20(X) | ~c20(X) | a21(X)).
cnf(ab21, axiom, ~a21(X) | b21(X)).
cnf(ac21, axiom, ~a21(X) | c21(X)).
cnf(bc21, axiom, ~b21(X) | ~c21(X) | a22(X)).
cnf(ab22, axiom, ~a22(X) | b22(X)).
cnf(ac22, axiom, ~a22(X) | c22(X)).
cnf(bc22, axiom, ~b22(X) | ~c22(X) | a23(X)).
cnf(ab23, axiom, ~a23(X) | b23(X)).
cnf(ac23, axiom, ~a23(X) | c23(X)).
cnf(bc23, axiom, ~b23(X) | ~c23(X) | a24(X)).
cnf(ab24, axiom, ~a24(X) | b24(X)).
cnf(ac24, axiom, ~a24(X) | c24(X)).
cnf(bc24, axiom, ~b24(X) | ~c24(X) | a25(X)).
cnf(ab25, axiom, ~a25(X) | b25(X)).
cnf(ac25, axiom, ~a25(X) | c25(X)).
cnf(bc25, axiom, ~b25(X) | ~c25(X) | a26(X)).
cnf(ab26, axiom, ~a26(X) | b26(X)).
cnf(ac26, axiom, ~a26(X) | c26(X)).
cnf(bc26, axiom, ~b26(X) | ~c26(X) | a27(X)).
cnf(ab27, axiom, ~a27(X) | b27(X)).
cnf(ac27, axiom, ~a27(X) | c27(X)).
cnf(bc27, axiom, ~b27(X) | ~c27(X) | a28(X)).
cnf(ab28, axiom, ~a28(X) | b28(X)).
cnf(ac28, axiom, ~a28(X) | c28(X)).
cnf(bc28, axiom, ~b28(X) | ~c28(X) | a29(X)).
cnf(ab29, axiom, ~a29(X) | b29(X)).
cnf(ac29, axiom, ~a29(X) | c29(X)).
cnf(bc29, axiom, ~b29(X) | ~c29(X) | a30(X)).
cnf(ab30, axiom, ~a30(X) | b30(X)).
cnf(ac30, axiom, ~a30(X) | c30(X)).
cnf(bc30, axiom, ~b30(X) | ~c30(X) | a31(X)).
cnf(ab31, axiom, ~a31(X) | b31(X)).
cnf(ac31, axiom, ~a31(X) | c31(X)).
cnf(bc31, axiom, ~b31(X) | ~c31(X) | a32(X)).
cnf(ab32, axiom, ~a32(X) | b32(X)).
cnf(ac32, axiom, ~a32(X) | c32(X)).
cnf(bc32, axiom, ~b32(X) | ~c32(X) | a33(X)).
cnf(ab33, axiom, ~a33(X) | b33(X)).
cnf(ac33, axiom, ~a33(X) | c33(X)).
cnf(bc33, axiom, ~b33(X) | ~c33(X) | a34(X)).
cnf(ab34, axiom, ~a34(X) | b34(X)).
cnf(ac34, axiom, ~a34(X) | c34(X)).
cnf(bc34, axiom, ~b34(X) | ~c34(X) | a35(X)).
cnf(ab35, axiom, ~a35(X) | b35(X)).
cnf(ac35, axiom, ~a35(X) | c35(X)).
cnf(bc35, axiom, ~b35(X) | ~c35(X) | a36(X)).
cnf(ab36, axiom, ~a36(X) | b36(X)).
cnf(ac36, axiom, ~a36(X) | c36(X)).
cnf(bc36, axiom, ~b36(X) | ~c36(X) | a37(X)).
cnf(ab37, axiom, ~a37(X) | b37(X)).
cnf(ac37, axiom, ~a37(X) | c37(X)).
cnf(bc37, axiom, ~b37(X) | ~c37(X) | a38(X)).
cnf(ab38, axiom, ~a38(X) | b38(X)).
cnf(ac38, axiom, ~a38(X) | c38(X)).
cnf(bc38, axiom, ~b38(X) | ~c38(X) | a39(X)).
cnf(ab39, axiom, ~a39(X) | b39(X)).
cnf(ac39, axiom, ~a39(X) | c39(X)).
cnf(bc39, axiom, ~b39(X) | ~c39(X) | a40(X)).
cnf(goal, negated_conjecture, ~a40(k)).
