#!/usr/bin/env python3
"""Compares what two runs left of the same BBS tree: the DIR file byte for byte, and in every archive of
the upload directory the FILE_ID.DIZ (root members, any letter case), the archive's date and its
soundness (every member read back against its CRC by Python's own ZIP reader).
  compare.py DIR_A UPLOAD_A DIR_B UPLOAD_B LABEL_A LABEL_B
Prints what differs. Exit status: 0 the same; 2 the DIR files differ only in the size column of
entry lines (columns 13 to 21) and nothing else differs; 1 anything else differs."""
import difflib
import os
import sys
import zipfile

SHOWN = 10  # differing lines shown in full
SIZE_COLUMNS = slice(12, 21)


def dir_lines(path):
    with open(path, "rb") as f:
        return f.read().split(b"\r\n")


def size_column_only(a, b):
    return a[:SIZE_COLUMNS.start] == b[:SIZE_COLUMNS.start] and a[SIZE_COLUMNS.stop:] == b[SIZE_COLUMNS.stop:]


def show(line):
    return line.decode("latin-1").replace("\r", "\\r").replace("\n", "\\n")


def compare_dir(path_a, path_b, label_a, label_b):
    """None when the files are the same; otherwise whether every difference is in the size column."""
    a, b = dir_lines(path_a), dir_lines(path_b)
    if a == b:
        return None
    if len(a) != len(b):
        print(f"The DIR files differ ({len(a)} lines against {len(b)}):")
        diff = difflib.unified_diff([show(line) for line in a], [show(line) for line in b],
                                    label_a, label_b, lineterm="", n=1)
        for count, line in enumerate(diff):
            if count == 4 * SHOWN:
                print("  ...")
                break
            print("  " + line)
        return False
    differing = [i for i in range(len(a)) if a[i] != b[i]]
    sizes_only = all(size_column_only(a[i], b[i]) for i in differing)
    where = "only in the size column (columns 13 to 21)" if sizes_only else "not only in the size column"
    print(f"The DIR files differ in {len(differing)} line{'s' if len(differing) != 1 else ''}, {where}:")
    width = max(len(label_a), len(label_b))
    for i in differing[:SHOWN]:
        print(f"  line {i + 1}")
        print(f"    {label_a:<{width}} |{show(a[i])}|")
        print(f"    {label_b:<{width}} |{show(b[i])}|")
    if len(differing) > SHOWN:
        print(f"  ... and {len(differing) - SHOWN} more")
    return sizes_only


def archive_facts(path):
    """(the contents of its root FILE_ID.DIZ members, its date, its size), or the reason it cannot be
    read."""
    try:
        with zipfile.ZipFile(path) as archive:
            bad = archive.testzip()
            if bad is not None:
                return f"member {bad} fails its CRC check"
            dizzes = [archive.read(info) for info in archive.infolist()
                      if info.filename.upper() == "FILE_ID.DIZ"]
    except (OSError, zipfile.BadZipFile) as error:
        return f"not readable: {error}"
    facts = os.stat(path)
    return dizzes, facts.st_mtime_ns, facts.st_size


def compare_uploads(upload_a, upload_b, label_a, label_b):
    """The number of archives that differ."""
    names_a, names_b = sorted(os.listdir(upload_a)), sorted(os.listdir(upload_b))
    if names_a != names_b:
        print(f"The upload directories hold different files: {label_a} {len(names_a)}, {label_b} {len(names_b)}")
        return max(len(names_a), len(names_b))
    differing = 0
    sized_apart = []
    for name in names_a:
        a = archive_facts(os.path.join(upload_a, name))
        b = archive_facts(os.path.join(upload_b, name))
        if a == b:
            continue
        if not isinstance(a, str) and not isinstance(b, str) and a[:2] == b[:2]:
            # Two archivers may write the same members in different bytes: not a difference in
            # itself, but the DIR entries that give the archives' sizes will differ.
            sized_apart.append((name, a[2], b[2]))
            continue
        differing += 1
        if differing > SHOWN:
            continue
        if isinstance(a, str) or isinstance(b, str):
            print(f"  {name}: {label_a}: {a if isinstance(a, str) else 'sound'}; "
                  f"{label_b}: {b if isinstance(b, str) else 'sound'}")
        elif a[0] != b[0]:
            print(f"  {name}: FILE_ID.DIZ {label_a} {a[0]!r}, {label_b} {b[0]!r}")
        else:
            print(f"  {name}: dates differ ({label_a} {a[1]}, {label_b} {b[1]} ns)")
    if differing:
        print(f"{differing} of {len(names_a)} archives differ")
    if sized_apart:
        name, size_a, size_b = sized_apart[0]
        print(f"{len(sized_apart)} archives hold the same FILE_ID.DIZ in archives of different sizes "
              f"(such as {name}: {label_a} {size_a} bytes, {label_b} {size_b})")
    return differing


def main():
    dir_a, upload_a, dir_b, upload_b, label_a, label_b = sys.argv[1:7]
    dir_result = compare_dir(dir_a, dir_b, label_a, label_b)
    archives = compare_uploads(upload_a, upload_b, label_a, label_b)
    if archives or dir_result is False:
        sys.exit(1)
    sys.exit(0 if dir_result is None else 2)


if __name__ == "__main__":
    main()
