#!/usr/bin/env bash
# The yardstick bench/run races Quillet against: Quillet's default job on ZIP uploads done by a shell
# script with Debian's tools, one archive at a time. For each archive of UPLOAD_DIR, in name order:
#  - it holds a FILE_ID.DIZ (a root member, any letter case) and DIR_FILE has no entry for it: the
#    entry is written from the FILE_ID.DIZ at the end of the DIR file;
#  - it holds none and DIR_FILE has its entry: a FILE_ID.DIZ made from the entry's description goes
#    into the archive, the archive keeps its date, and the entry's size column gets the archive's new
#    size;
#  - both or neither: nothing changes.
# Each change of the DIR file is a copy beside it, renamed over it. Descriptions are taken as they
# stand: no rewrap of lines wider than the description column, no DESC.SDI, no QUILLET.XLD.
# Prints one line per archive.
#   bench/baseline.sh UPLOAD_DIR DIR_FILE
set -uo pipefail
export LC_ALL=C

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -f "$2" ]; then
  echo "usage: $0 UPLOAD_DIR DIR_FILE" >&2
  exit 2
fi
upload="$(cd "$1" && pwd)"  # absolute: no archive path begins with a dash
dir="$2"
copy="$(dirname "$dir")/.$(basename "$dir").new"
work="$(mktemp -d "${TMPDIR:-/tmp}/baseline-XXXXXX")"
trap 'rm -rf "$work" "$copy"' EXIT
diz="$work/FILE_ID.DIZ"
stamp="$work/stamp"

# The entry line rule, shared by the awk programs below: the first 12 columns, without their
# padding and in upper case, are the archive's name. `name` is the archive's name in upper case.
# The index() test is a quick filter that lets almost every line pass without the trim.
entry_rule='
function is_entry(line,   key) {
  key = toupper(substr(line, 1, 12))
  if (!index(key, name)) return 0
  sub(/\r$/, "", key)
  gsub(/^ +| +$/, "", key)
  return key == name
}'

# entry_lead NAME SIZE DATE: the start of an entry line, in LEAD: the size ends in column 21 (one
# space after the name when the two do not fit), then two spaces, the date and two spaces.
entry_lead() {
  local used=$((${#1} + ${#2}))
  local gap=$((used <= 21 ? 21 - used : 1))
  printf -v LEAD '%s%*s%s  %s  ' "$1" "$gap" '' "$2" "$3"
}

fail() {
  echo "baseline: $*" >&2
  exit 1
}

# write_entry ARCHIVE NAME: the archive's FILE_ID.DIZ is in $diz. Writes its entry at the end of the
# DIR file unless the DIR file has one.
write_entry() {
  local facts size mtime date status
  facts=$(stat -c '%s %Y' -- "$1") || fail "cannot read the size and date of $1"
  size=${facts% *}
  mtime=${facts#* }
  printf -v date '%(%m-%d-%y)T' "$mtime"
  entry_lead "$2" "$size" "$date"
  awk -v name="$2" -v lead="$LEAD" -v diz="$diz" "$entry_rule"'
    is_entry($0) { found = 1; exit 3 }
    { print }
    END {
      if (found) exit 3
      prefix = lead
      while ((getline text < diz) > 0) {
        sub(/\r$/, "", text)
        printf "%s%s\r\n", prefix, text
        prefix = sprintf("%31s| ", "")
      }
      if (prefix == lead) printf "%s\r\n", lead
    }' "$dir" >"$copy"
  status=$?
  case $status in
    0) mv -f -- "$copy" "$dir" || fail "cannot rename $copy to $dir"
       echo "entry written for $2" ;;
    3) echo "both descriptions exist for $2" ;;
    *) fail "awk failed on $dir ($status)" ;;
  esac
}

# add_diz ARCHIVE NAME: the archive holds no FILE_ID.DIZ. Puts its DIR description into it, when the
# DIR file has one, and then the archive's new size into the entry line.
add_diz() {
  local size status
  # The description: the entry line and the lines after it that begin with a blank (and a second
  # entry line for the same name right after them), each from column 34.
  awk -v name="$2" -v out="$diz" "$entry_rule"'
    found && !inside { exit }
    substr($0, 1, 1) != " " { inside = 0 }
    !inside && !is_entry($0) { next }
    {
      inside = found = 1
      text = substr($0, 34)
      sub(/\r$/, "", text)
      printf "%s\r\n", text >out
    }
    END { if (!found) exit 3 }' "$dir"
  status=$?
  case $status in
    0) ;;
    3) echo "no description for $2"; return ;;
    *) fail "awk failed on $dir ($status)" ;;
  esac
  touch -r "$1" -- "$stamp" || fail "cannot read the date of $1"
  zip -q -X -j "$1" "$diz" || fail "zip could not add FILE_ID.DIZ to $1"
  touch -r "$stamp" -- "$1" || fail "cannot set the date of $1"
  size=$(stat -c '%s' -- "$1") || fail "cannot read the size of $1"
  entry_lead "$2" "$size" ""
  awk -v name="$2" -v lead="${LEAD:0:21}" "$entry_rule"'
    !done && is_entry($0) {
      rest = substr($0, 22)
      if (rest == "" && $0 ~ /\r$/) rest = "\r"
      $0 = lead rest
      done = 1
    }
    { print }' "$dir" >"$copy" || fail "awk failed on $dir"
  mv -f -- "$copy" "$dir" || fail "cannot rename $copy to $dir"
  echo "FILE_ID.DIZ added to $2"
}

for archive in "$upload"/*; do
  [ -f "$archive" ] || continue
  name="${archive##*/}"
  name="${name^^}"
  unzip -C -p "$archive" FILE_ID.DIZ >"$diz" 2>/dev/null
  status=$?
  case $status in
    0) write_entry "$archive" "$name" ;;
    11) add_diz "$archive" "$name" ;;  # a ZIP archive without that member
    *) echo "skipped, not a ZIP archive that unzip reads: $name" ;;
  esac
done
