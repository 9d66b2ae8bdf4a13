#!/usr/bin/env bash
# Fails when production code changes the file system anywhere but through the one
# door of common/files/ (FileSystem.h). Two looks, both needed:
#   - the undefined symbols of each production object file (nm -u): a call of
#     rename, unlink, link, ftruncate, fsync, mkdir, pwrite, write ... made
#     outside common/files/ shows there however it is spelt in the source;
#   - the sources, for member calls nm sees only as Qt's or the library's own
#     symbols: QFile::remove/rename/copy, .remove() on a QFile or QDir, mkpath,
#     removeRecursively, std::filesystem changes, QSaveFile, an open for writing.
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
}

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
        if symbol.split('@')[0] in CHANGING_SYMBOLS:
            findings.append(f'{source_of.get(obj, obj)}: calls {symbol}() (object {os.path.relpath(obj, build)})')

PATTERNS = [
    (r'\bQFile::(remove|rename|copy|link|resize|setPermissions|moveToTrash)\s*\(', 'a QFile change'),
    (r'\bQDir\s*\([^;]*\)\s*\.\s*(mkpath|mkdir|rmdir|rmpath|rename|remove|removeRecursively)\s*\(', 'a QDir change'),
    (r'\bremoveRecursively\s*\(', 'removeRecursively'),
    (r'\b(std::filesystem|fs)::(remove|remove_all|rename|create_directory|create_directories|copy|copy_file|'
     r'resize_file|create_hard_link|create_symlink|create_directory_symlink|permissions)\b',
     'a std::filesystem change'),
    (r'\b(QSaveFile|QTemporaryFile|QTemporaryDir)\b', 'a Qt class that writes files'),
    (r'\bopen\s*\((?:[^()]|\([^()]*\))*\b(QIODevice|QIODeviceBase|QFile|QFileDevice)::'
     r'(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b', 'an open for writing'),
    (r'\b(open|openat|open64|creat)\s*\((?:[^()]|\([^()]*\))*\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b',
     'an open for writing'),
    (r'\bstd::(rename|remove)\s*\(|\bstd::(ofstream|fstream)\b|\bfopen\s*\([^;]*"[^"]*[wa+]', 'a C library change'),
]
PATTERNS = [(re.compile(p), what) for p, what in PATTERNS]
# A QFile or QDir held in a variable, then changed through it: file.remove().
HELD = re.compile(r'\b(?:QFile|QDir)\s+(\w+)\s*[({;=]')
MEMBER = r'\b{}\s*(?:\.|->)\s*(remove|rename|copy|link|resize|setPermissions|mkpath|mkdir|rmdir|rmpath|removeRecursively)\s*\('

listed = subprocess.run(['git', 'ls-files', '*.cpp', '*.h'], capture_output=True, text=True, check=True)
for path in listed.stdout.split():
    if outside_the_check(path):
        continue
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().split('\n')
    held = set()
    for line in lines:
        held.update(HELD.findall(line))
    members = [re.compile(MEMBER.format(re.escape(name))) for name in held]
    for number, line in enumerate(lines, 1):
        code = line.split('//')[0]
        for pattern, what in PATTERNS:
            if pattern.search(code):
                findings.append(f'{path}:{number}: {what}: {line.strip()}')
        for member in members:
            if member.search(code):
                findings.append(f'{path}:{number}: a change through a QFile or QDir: {line.strip()}')

if findings:
    print('\n'.join(sorted(set(findings))))
    print(f'file changes: {len(set(findings))} made outside common/files/; route them through Files() '
          '(common/files/FileSystem.h) or a helper of common/files/', file=sys.stderr)
    sys.exit(1)
print(f'file changes: none outside common/files/ ({len(objects)} production objects, their sources)')
EOF
