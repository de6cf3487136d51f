; The example door as a DOS program, for the README's DOSBox line: what
; support/example_door.cc does, as the DOS version of the most used door
; kit opens its files. It copies the drop file its argument names to
; SEEN.DEF in the current directory, then opens EXITINFO.BBS in that
; file's directory for reading and writing (DOS function 3Dh, mode 2,
; which never creates a file), sets the level to 40, adds 12 minutes on
; line and writes the record back in place. Exit code 0, or 1 when a file
; could not be read or written.
;   nasm -f bin -o TRIVIA.EXE example_door_dos.asm
; DOS loads an image without an "MZ" header as a .COM program, whatever
; its name.
        org     100h

EXIT_INFO_SIZE  equ     1493
LEVEL_AT        equ     373     ; u16
MINUTES_AT      equ     387     ; s16, minutes on line
DOOR_LEVEL      equ     40
DOOR_MINUTES    equ     12
SEEN_MAX        equ     4096

start:
        ; The argument: the command tail at 81h, blanks first, CR last.
        mov     si, 81h
.blank: lodsb
        cmp     al, ' '
        je      .blank
        dec     si
        mov     di, path
.copy:  lodsb
        cmp     al, 0Dh
        je      .copied
        cmp     al, ' '
        je      .copied
        stosb
        jmp     .copy
.copied:
        mov     byte [di], 0
        mov     [path_end], di

        ; SEEN.DEF: a copy of the drop file the door was given.
        mov     ax, 3D00h
        mov     dx, path
        int     21h
        jc      fail
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, SEEN_MAX
        mov     dx, buffer
        int     21h
        jc      fail
        mov     [seen_size], ax
        mov     ah, 3Eh
        int     21h
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, seen_name
        int     21h
        jc      fail
        mov     bx, ax
        mov     ah, 40h
        mov     cx, [seen_size]
        mov     dx, buffer
        int     21h
        jc      fail
        mov     ah, 3Eh
        int     21h

        ; EXITINFO.BBS in the drop file's directory: after its last "\"
        ; or ":", or alone when the argument has neither.
        mov     di, [path_end]
.back:  cmp     di, path
        je      .named
        cmp     byte [di - 1], '\'
        je      .named
        cmp     byte [di - 1], ':'
        je      .named
        dec     di
        jmp     .back
.named: mov     si, exit_info_name
.append:
        lodsb
        stosb
        or      al, al
        jnz     .append

        mov     ax, 3D02h
        mov     dx, path
        int     21h
        jc      fail
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, EXIT_INFO_SIZE
        mov     dx, buffer
        int     21h
        jc      fail
        cmp     ax, EXIT_INFO_SIZE
        jb      fail
        mov     word [buffer + LEVEL_AT], DOOR_LEVEL
        add     word [buffer + MINUTES_AT], DOOR_MINUTES
        mov     ax, 4200h
        xor     cx, cx
        xor     dx, dx
        int     21h
        jc      fail
        mov     ah, 40h
        mov     cx, EXIT_INFO_SIZE
        mov     dx, buffer
        int     21h
        jc      fail
        cmp     ax, EXIT_INFO_SIZE
        jb      fail
        mov     ah, 3Eh
        int     21h
        jc      fail
        mov     ax, 4C00h
        int     21h

fail:   mov     ax, 4C01h
        int     21h

seen_name       db      "SEEN.DEF", 0
exit_info_name  db      "EXITINFO.BBS", 0
path_end        dw      0
seen_size       dw      0
path            times 160 db 0
buffer:
