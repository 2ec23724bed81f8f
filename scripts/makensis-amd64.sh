#!/bin/sh
# makensis for CPack, making a 64-bit installer: Wine without its 32-bit part (and
# a Windows without it) runs only 64-bit programs, and Debian's NSIS has the stubs.
exec makensis "-XTarget amd64-unicode" "$@"
