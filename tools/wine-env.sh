# Sourced by the Wine scripts: the environment every Wine process of a run
# shares. WINEPREFIX must be set by the caller.
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Creates the private prefix once, with the font faces the defaults name
# mapped to the Liberation fonts so that text measures as on Windows.
ensure_prefix() {
    [ -f "$WINEPREFIX/.daymark-ready" ] && return 0
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    for pair in "Times New Roman=Liberation Serif" "Arial=Liberation Sans" \
                "Courier New=Liberation Mono" "Helvetica=Liberation Sans"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" \
            /d "${pair#*=}" /f >/dev/null 2>&1
    done
    wineserver -w
    touch "$WINEPREFIX/.daymark-ready"
}
