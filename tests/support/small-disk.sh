# A small disk for tests that need one to fill up: a tmpfs mounted at a folder (root
# only), and under Wine a drive letter of the prefix mapped onto it. Sourced by test
# scripts; they call small_disk_mount first and get its cleanup on exit.
#   small_disk_mount FOLDER SIZE   mounts, or exits 77 (skipped) with the reason
#   small_disk_drive PREFIX        maps a free drive letter onto it, in small_disk_letter ("s:")

small_disk_folder=
small_disk_link=
small_disk_letter=

small_disk_cleanup() {
    [ -n "$small_disk_link" ] && rm -f "$small_disk_link"
    [ -n "$small_disk_folder" ] && umount "$small_disk_folder"
}

small_disk_mount() {
    mkdir -p "$1"
    if ! mount -t tmpfs -o "size=$2" tmpfs "$1" 2>/dev/null; then
        echo "small disk: skipped, a tmpfs cannot be mounted here (this test needs root)"
        exit 77
    fi
    small_disk_folder=$1
    trap small_disk_cleanup EXIT
}

small_disk_drive() {
    for letter in s t u v w x y; do
        [ -e "$1/dosdevices/$letter:" ] || [ -L "$1/dosdevices/$letter:" ] || break
    done
    small_disk_link="$1/dosdevices/$letter:"
    ln -s "$small_disk_folder" "$small_disk_link"
    small_disk_letter="$letter:"
}
