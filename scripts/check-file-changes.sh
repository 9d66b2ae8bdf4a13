#!/usr/bin/env bash
# Fails when production code changes the file system anywhere but through the one
# door of common/files/ (FileSystem.h). Two looks, both needed:
#   - the undefined symbols of each production object file (nm -u): a call of
#     rename, unlink, link, ftruncate, fsync, mkdir, pwrite, write, open, fopen,
#     chmod, zip_close ... made outside common/files/ shows there however it is
#     spelt in the source;
#   - the sources, whole statements at a time (a call split over lines is seen),
#     for member calls nm sees only as Qt's or the library's own symbols:
#     QFile::remove/rename/copy, .remove() on a QFile or QDir, mkpath,
#     removeRecursively, std::filesystem changes, QSaveFile, QPdfWriter, QLockFile,
#     a printer's output file, an image saved, an open for writing.
# The few places that rightly write outside the data folder, or only read, are
# listed below (ALLOWED_CALLS, ALLOWED_SOURCES), each with its reason.
# platform/ stands below the door; tests and benchmarks are not production code.
# Usage: scripts/check-file-changes.sh [BUILD_DIR] (default: $BUILD_DIR, else build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${BUILD_DIR:-build}}
[[ -d $build ]] || { echo "file changes: no build folder $build (build first)" >&2; exit 2; }
exec python3 - "$build" <<'EOF'
import os, re, subprocess, sys

build = sys.argv[1]
source_root = os.getcwd()

# Paths (relative to the source tree) that are not production code, or are the door itself.
def outside_the_check(path):
    parts = path.split('/')
    if parts[0] in ('tests', 'bench', 'platform', 'build') or 'tests' in parts or 'bench' in parts:
        return True
    return path.startswith('common/files/') or '_autogen/' in path

CHANGING_SYMBOLS = {
    'rename', 'renameat', 'renameat2', 'unlink', 'unlinkat', 'link', 'linkat', 'symlink', 'symlinkat',
    'truncate', 'truncate64', 'ftruncate', 'ftruncate64', 'fsync', 'fdatasync', 'syncfs', 'sync',
    'sync_file_range', 'mkdir', 'mkdirat', 'rmdir', 'remove', 'pwrite', 'pwrite64', 'pwritev', 'pwritev2',
    'write', 'writev', 'mkstemp', 'mkostemp', 'mkstemps', 'mkdtemp', 'sendfile', 'sendfile64',
    'copy_file_range', 'fallocate', 'posix_fallocate', 'creat',
    'chmod', 'fchmod', 'fchmodat', 'futimens', 'utimensat',
    # Any of these may create or empty a file: a site that only reads is allowed below.
    'open', 'open64', 'openat', 'openat64', '__open_2', '__open64_2', '__openat_2', 'creat64', 'fopen', 'fopen64',
    # libzip makes, writes and renames an archive inside its own library.
    'zip_open', 'zip_close',
}

# symbol -> {source: why that file may call it}. An open listed here opens only for
# reading (checked by hand: every open in the file is O_RDONLY or "r").
READS = 'opens only for reading'
ALLOWED_CALLS = {
    'zip_open': {'controls/zip/engine/EngineSupport.cpp':
                 'the zip engine opens the archive the caller names; what it writes is synced after zip_close'},
    'zip_close': {'controls/zip/engine/EngineSupport.cpp':
                  'libzip writes and renames the archive; ZipHandle::close syncs it and its folder through the door'},
}
READ_ONLY_OPENS = {
    'open': {source: READS for source in (
        'app/exchange/AutomaticBackup.cpp',  # a file to be backed up, tried for reading
        'app/kit/ConvertVersion5Pilot.cpp',  # the converter's tables, read without blocking on a pipe
        'common/format/RecordFile.cpp',  # a read-only open; the writable one goes through Files().Open
        'datalib/DataStore.cpp',  # the read-only store's access check; the writable one goes through Files().Open
        'controls/zip/engine/DeflateAhead.cpp',
        'controls/zip/engine/EngineSupport.cpp',  # the archive written, opened again to sync it
        'controls/zip/engine/ExtractBatch.cpp',  # a handle to sync the file system with
        'controls/zip/engine/ZipWriter.cpp',
    )},
}
for symbol in ('open', 'open64', 'openat', 'openat64', '__open_2', '__open64_2', '__openat_2', 'fopen', 'fopen64'):
    for source, why in READ_ONLY_OPENS.get(symbol, {}).items():
        ALLOWED_CALLS.setdefault(symbol, {})[source] = why

# Production objects: <build>/<dir>/CMakeFiles/<target>.dir/<source path>.o
objects = []
for folder, _, files in os.walk(build):
    marker = folder.find('/CMakeFiles/')
    if marker < 0:
        continue
    target_dir = folder[:marker]
    rest = folder[marker + len('/CMakeFiles/'):]
    head, _, inner = rest.partition('/')
    if not head.endswith('.dir'):
        continue
    for name in files:
        if not name.endswith('.o'):
            continue
        relative_dir = os.path.relpath(target_dir, build)
        source = os.path.normpath(os.path.join(relative_dir, inner.replace('__', '..'), name[:-2]))
        if source.startswith('..') or outside_the_check(source):
            continue
        objects.append((os.path.join(folder, name), source))

findings = []
for start in range(0, len(objects), 200):
    chunk = objects[start:start + 200]
    out = subprocess.run(['nm', '-u', '-A'] + [o for o, _ in chunk], capture_output=True, text=True, check=True)
    source_of = dict(chunk)
    for line in out.stdout.splitlines():
        obj, _, rest = line.rpartition(':')
        symbol = rest.split()[-1] if rest.split() else ''
        name = symbol.split('@')[0]
        if name in CHANGING_SYMBOLS and source_of.get(obj, obj) not in ALLOWED_CALLS.get(name, {}):
            findings.append(f'{source_of.get(obj, obj)}: calls {symbol}() (object {os.path.relpath(obj, build)})')

PATTERNS = [
    (r'\bQFile::(remove|rename|copy|link|resize|setPermissions|moveToTrash)\s*\(', 'a QFile change'),
    (r'\bQDir\s*\([^;]*\)\s*\.\s*(mkpath|mkdir|rmdir|rmpath|rename|remove|removeRecursively)\s*\(', 'a QDir change'),
    (r'\bremoveRecursively\s*\(', 'removeRecursively'),
    (r'\b(std::filesystem|fs)::(remove|remove_all|rename|create_directory|create_directories|copy|copy_file|'
     r'resize_file|create_hard_link|create_symlink|create_directory_symlink|permissions)\b',
     'a std::filesystem change'),
    (r'\b(QSaveFile|QTemporaryFile|QTemporaryDir)\b', 'a Qt class that writes files'),
    # Each pattern is matched against one statement, so [^;]* stays inside it.
    (r'\bstd::(rename|remove)\s*\(|\bstd::(ofstream|fstream)\b|\bfopen(64)?\s*\([^;]*"[^"]*[wa+]',
     'a C library change'),
    (r'\bQPdfWriter\b', 'a PDF writer'),
    (r'\bsetOutputFileName\s*\(', "a printer's output file"),
    (r'\bQLockFile\b', 'a lock file'),
    (r'\b(grab|grabWindow|toImage|scaled|copy)\s*\([^;]*\)\s*\.\s*save\s*\(', 'an image saved'),
]

# (source, what) -> why that file may do it: user-chosen outputs and locks outside
# the data folder, which no save of the data folder depends on.
ALLOWED_SOURCES = {
    ('report/ReportPageSink.cpp', 'a PDF writer'): 'the PDF report goes to the file the user chose',
    ('report/ReportPageSink.h', 'a PDF writer'): 'the PDF report goes to the file the user chose',
    ('report/PrintCopies.cpp', "a printer's output file"): "print to file: each copy goes where the user chose",
    ('tools/orv_print.cpp', "a printer's output file"): 'the print tool writes the PDF named on its command line',
    ('app/shell/SingleInstance.cpp', 'a lock file'): "the single-instance lock, in the user's runtime folder",
    ('app/shell/SingleInstance.h', 'a lock file'): "the single-instance lock, in the user's runtime folder",
    ('app/main/main.cpp', 'an image saved'): 'the screenshot option saves the shown window into the folder it names',
}
PATTERNS = [(re.compile(p), what) for p, what in PATTERNS]


class OpenForWriting:
    """An open call whose own arguments (up to its closing parenthesis) ask to write."""
    CALL = re.compile(r'\b(open|openat|open64|openat64|creat|creat64)\s*\(')
    WRITING = re.compile(r'\b(QIODevice|QIODeviceBase|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b'
                         r'|\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b')

    def search(self, statement):
        for call in self.CALL.finditer(statement):
            depth, end = 1, call.end()
            while end < len(statement) and depth:
                depth += {'(': 1, ')': -1}.get(statement[end], 0)
                end += 1
            arguments = statement[call.end():end]
            if call.group(1).startswith('creat') or self.WRITING.search(arguments):
                return call
        return None


PATTERNS.append((OpenForWriting(), 'an open for writing'))
# A QFile or QDir held in a variable, a pointer or a parameter, then changed
# through it: file.remove(), folder->mkpath(). An image held so, then saved.
HELD = re.compile(r'\b(?:QFile|QDir|QSaveFile)\s*[*&]?\s*(\w+)\s*[({;=,)]|'
                  r'\b(?:std::unique_ptr|std::shared_ptr|QScopedPointer|QPointer)\s*<\s*(?:QFile|QDir)\s*>\s*'
                  r'[*&]?\s*(\w+)')
MEMBER = r'\b{}\s*(?:\.|->)\s*(remove|rename|copy|link|resize|setPermissions|mkpath|mkdir|rmdir|rmpath|removeRecursively)\s*\('
IMAGE = re.compile(r'\b(?:QImage|QPixmap)\s*[*&]?\s*(\w+)\s*[({;=,)]')
IMAGE_SAVE = r'\b{}\s*(?:\.|->)\s*save\s*\('


def without_comments(text):
    """The text with its comments blanked (line breaks kept); string and character
    literals, raw strings too, are kept whole, so a // inside one is no comment."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            end = text.find('\n', i)
            end = n if end < 0 else end
            out.append(' ' * (end - i))
            i = end
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:end]))
            i = end
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            paren = text.find('(', i + 2)
            delimiter = text[i + 2:paren] if paren >= 0 else ''
            end = text.find(')' + delimiter + '"', paren + 1) if paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            out.append(text[i:end])
            i = end
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def statements(code):
    """(line where it starts, text) of each statement: the code cut after each ;."""
    line, start = 1, 0
    for match in re.finditer(r';', code):
        yield line, code[start:match.end()]
        line += code.count('\n', start, match.end())
        start = match.end()
    yield line, code[start:]

listed = subprocess.run(['git', 'ls-files', '*.cpp', '*.h'], capture_output=True, text=True, check=True)
for path in listed.stdout.split():
    if outside_the_check(path):
        continue
    with open(path, encoding='utf-8', errors='replace') as f:
        code = without_comments(f.read())
    held = {name for pair in HELD.findall(code) for name in pair if name}
    checks = list(PATTERNS)
    checks += [(re.compile(MEMBER.format(re.escape(name))), 'a change through a QFile or QDir') for name in held]
    checks += [(re.compile(IMAGE_SAVE.format(re.escape(name))), 'an image saved') for name in set(IMAGE.findall(code))]
    for number, statement in statements(code):
        for pattern, what in checks:
            if (path, what) in ALLOWED_SOURCES:
                continue
            match = pattern.search(statement)
            if match:
                at = number + statement.count('\n', 0, match.start())
                findings.append(f'{path}:{at}: {what}: {" ".join(statement.split())[:160]}')

if findings:
    print('\n'.join(sorted(set(findings))))
    print(f'file changes: {len(set(findings))} made outside common/files/; route them through Files() '
          '(common/files/FileSystem.h) or a helper of common/files/', file=sys.stderr)
    sys.exit(1)
print(f'file changes: none outside common/files/ ({len(objects)} production objects, their sources)')
EOF
