#!/bin/sh
# The located lines as Vim reads them with the errorformat docs/diagnostics.md
# gives: vim -q on what --check printed for faults seeded in indented code
# stands on the first fault's file, line and column and lists the others;
# lines without a column or a line, a fatal error, a warning and a link's two
# files are read as the page says; the driver's own lines on standard output
# are passed over.
set -eu
. tests/live/live.sh

errorformat=$(sed -n 's/^let &errorformat = //p' docs/diagnostics.md)
[ -n "$errorformat" ] || rw_fail "docs/diagnostics.md gives no errorformat"

# Where Vim stands once it has read the errors, then each entry of its list
# as file|line|column|type|text, the file "-" for a line it did not read as one.
cat >"$RW_OUT/dump.vim" <<'VIM'
let lines = [bufname('%') . ':' . line('.') . ':' . col('.')]
for e in getqflist()
  call add(lines, (e.valid ? bufname(e.bufnr) : '-') . '|' . e.lnum . '|' . e.col . '|' . e.type . '|' . e.text)
endfor
call writefile(lines, $VIM_DUMP)
VIM

# Reads FILE (in $DATA) as vim -q does and writes what it made of it to $RW_OUT/quickfix.
vim_reads() {
    (cd "$DATA" && VIM_DUMP=$RW_OUT/quickfix vim -es -N -X -n -u NONE -i NONE \
        --cmd "let &errorformat = $errorformat" -q "$1" -c "source $RW_OUT/dump.vim" -c 'qa!') ||
        rw_fail "vim -q $1 failed"
}

has_entry() {
    grep -q -x -F -e "$1" "$RW_OUT/quickfix" || rw_fail "no entry '$1' in: $(cat "$RW_OUT/quickfix")"
}

echo "vim: --check on faults in a tab-indented fragment and a four-space vertex source"
live_copy
printf '#version 120\n// seeded: brightness is undeclared\nuniform sampler2D colourMap;\n\nvoid main() {\n\tvec4 c = texture2D(colourMap, gl_TexCoord[0].st); /* the texel */\n\tgl_FragColor = c /* lit */ * brightness;\n}\n' \
    >"$DATA/shaders/shader3.frag"
printf 'void main() {\n    gl_Position = ftransform() * scale;\n}\n' >"$DATA/shaders/shader6.vert"
printf 'void helper() {}\n' >"$DATA/shaders/shader7.vert"
# The scripted modes need no display server: they draw offscreen.
rw_headless
status=0
(cd "$DATA" && "$RW_BIN" --check --size 64x64 >"$RW_OUT/out" 2>"$RW_OUT/err") || status=$?
[ "$status" -eq 1 ] || rw_fail "--check exited $status"
cp "$RW_OUT/err" "$DATA/errors.txt"
vim_reads errors.txt
[ "$(head -n 1 "$RW_OUT/quickfix")" = "shaders/shader3.frag:7:31" ] ||
    rw_fail "vim stands at $(head -n 1 "$RW_OUT/quickfix"), not shaders/shader3.frag:7:31"
has_entry "shaders/shader6.vert|2|34|e|\`scale' undeclared"
has_entry "|0|0||shaders/shader7.vert, shaders/shader7.frag: error: vertex shader lacks \`main'"

echo "vim: standard output and error together, as :make reads them"
cat "$RW_OUT/out" "$RW_OUT/err" >"$DATA/both.txt"
vim_reads both.txt
[ "$(head -n 1 "$RW_OUT/quickfix")" = "shaders/shader3.frag:7:31" ] ||
    rw_fail "with standard output, vim stands at $(head -n 1 "$RW_OUT/quickfix")"
others=$(grep -v -e '^-|' -e '^|' -e '^shaders/shader[367]\.' "$RW_OUT/quickfix" || true)
[ -z "$others" ] || rw_fail "the driver's own lines read as places: $others"

echo "vim: lines without a column or a line"
cat >"$DATA/forms.txt" <<'LINES'
shaders/shader6.vert:2: warning: C7050: "v" might be used before being initialized
shaders/shader3.frag:4: fatal error: C9999: Can't convert to expr
shaders/shader3.frag: error: 1 compilation errors.  No code generated.
shaders/shader3.frag: warning: 1 compilation warnings.
shaders/shader3.frag:7:17: warning: `v' used uninitialized
LINES
vim_reads forms.txt
# Without a column Vim stands on the line's first character that is not blank.
[ "$(head -n 1 "$RW_OUT/quickfix")" = "shaders/shader6.vert:2:5" ] ||
    rw_fail "vim stands at $(head -n 1 "$RW_OUT/quickfix"), not shaders/shader6.vert:2:5"
has_entry 'shaders/shader6.vert|2|0|w|C7050: "v" might be used before being initialized'
has_entry "shaders/shader3.frag|4|0|e|C9999: Can't convert to expr"
has_entry 'shaders/shader3.frag|0|0|e|1 compilation errors.  No code generated.'
has_entry 'shaders/shader3.frag|0|0|w|1 compilation warnings.'
has_entry "shaders/shader3.frag|7|17|w|\`v' used uninitialized"
echo "vim: passed"
