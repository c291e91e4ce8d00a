# cmake -DINPUT=FILE -DOUTPUT=SOURCE -DSYMBOL=NAME -P embed_file.cmake: writes
# a C++ source that defines the bytes of FILE as `const unsigned char
# NAME[]` and their count as `const size_t NAME##Size`, both with external
# linkage.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp "// Made by cmake/embed_file.cmake from ${INPUT}.\n#include <cstddef>\n\n"
     "extern const unsigned char ${SYMBOL}[] = {\n  ${bytes}\n};\n"
     "extern const size_t ${SYMBOL}Size = ${count};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
