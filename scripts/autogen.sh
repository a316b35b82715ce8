# Sourced by run.sh and test.sh. The toolkit's generated meta-object code of a library is not
# always regenerated when a header with a Q_OBJECT class joins it in an existing build folder
# (the link then fails with undefined vtables). When the set of headers has changed since the
# last build in a folder, the generated code of that folder is made afresh.
corvanta_refresh_autogen() {
    local build="$1"
    local stamp="$build/.corvanta-headers"
    local now
    now=$(find src tests bench standins -name '*.h' 2>/dev/null | LC_ALL=C sort | sha1sum)
    if [[ -d "$build" ]] && [[ ! -f "$stamp" || "$(cat "$stamp")" != "$now" ]]; then
        find "$build" -type d -name '*_autogen' -prune -exec rm -rf {} +
    fi
    mkdir -p "$build"
    printf '%s\n' "$now" > "$stamp"
}
