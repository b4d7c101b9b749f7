# Sourced by the Wine scripts: the environment every Wine process of a run
# shares. WINEPREFIX must be set by the caller.
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Creates the private prefix once, with the font faces the defaults name
# mapped to the Liberation fonts so that text measures as on Windows, Wine's
# own faces in the prefix, and
# with windows left unmanaged: without a window manager on Xvfb, Wine would
# wait two seconds for one at every window that closes.
PREFIX_MARKER=".daymark-ready-3"
ensure_prefix() {
    [ -f "$WINEPREFIX/$PREFIX_MARKER" ] && return 0
    mkdir -p "$WINEPREFIX"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
        wineserver -w
    fi
    for pair in "Times New Roman=Liberation Serif" "Arial=Liberation Sans" \
                "Courier New=Liberation Mono" "Helvetica=Liberation Sans"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" \
            /d "${pair#*=}" /f >/dev/null 2>&1
    done
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # Wine's own TrueType faces (Marlett draws the caption buttons) are
    # not always found in its data folder; the prefix's font folder is.
    for font in /usr/share/wine/fonts/*.ttf; do
        [ -f "$font" ] && cp -n "$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
    done
    wineserver -w
    touch "$WINEPREFIX/$PREFIX_MARKER"
}
