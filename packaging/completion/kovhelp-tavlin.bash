# kovhelp-tavlin.bash: bash completion for kovhelp, tavlin and tavlin-build.
# Installed once per command under share/bash-completion/completions, which
# bash-completion loads on the first Tab after the command's name; without
# bash-completion, source this file from ~/.bashrc. Plain bash: it uses none
# of bash-completion's helpers.

# The options each program's usage text shows. The completion test compares
# these lists with the programs' own usage, both ways.
_kov_tavlin_options='-p -f -m -t -b'
_kov_tavlin_build_options='-p --csv --fcc --append --reindex --check --show --all-status --no-fold -h --help'

# Lets readline quote the candidates and mark directories with a slash. It
# fails outside a running completion (a test calling the function), which
# changes nothing there.
_kov_filenames() { compopt -o filenames 2>/dev/null || true; }

# COMPREPLY = directories starting with $1.
_kov_complete_dirs() {
    _kov_filenames
    mapfile -t COMPREPLY < <(compgen -d -- "$1")
}

# COMPREPLY = files and directories starting with $1.
_kov_complete_files() {
    _kov_filenames
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

# The words of $2 (a list of options) that are not on the command line
# before the current word, except those named in $3 (options that may come
# more than once).
_kov_unused_options() {
    local opt used i repeatable=" $3 " left=()
    for opt in $2; do
        used=
        if [[ $repeatable != *" $opt "* ]]; then
            for ((i = 1; i < COMP_CWORD; i++)); do
                [[ ${COMP_WORDS[i]} == "$opt" ]] && used=1
            done
        fi
        [[ $used ]] || left+=("$opt")
    done
    printf '%s\n' "${left[@]}"
}

# COMPREPLY = the options of $2 starting with $1 (no candidates otherwise).
_kov_complete_options() {
    mapfile -t COMPREPLY < <(compgen -W "$2" -- "$1")
}

# The System V shared-memory segments tavlin -m can write into: the caller's
# own, at least 256 bytes, by id in hexadecimal as -m wants it.
_kov_shm_ids() {
    local table=${_KOV_SYSVIPC_SHM:-/proc/sysvipc/shm}
    [[ -r $table ]] || return 0
    local uid
    uid=$(id -u)
    # Columns: key shmid perms size cpid lpid nattch uid ...
    while read -r _ shmid _ size _ _ _ owner _; do
        [[ $shmid =~ ^[0-9]+$ && $shmid != 0 && $owner == "$uid" ]] || continue
        ((size >= 256)) && printf '%x\n' "$shmid"
    done < <(tail -n +2 "$table")
}

_tavlin() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    case $prev in
    -p) _kov_complete_dirs "$cur"; return 0 ;;
    -f) _kov_complete_files "$cur"; return 0 ;;
    -m) mapfile -t COMPREPLY < <(compgen -W "$(_kov_shm_ids)" -- "$cur"); return 0 ;;
    esac
    # Options come before the callsign, and the first word that is neither
    # an option nor an option's value is the callsign: nothing follows it.
    # Batch mode (-b) takes only -p beside it; -f, -m and -t rule -b out.
    local i mode=
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -b) mode=batch ;;
        -f | -m) mode=${mode:-single}; ((i++)) ;;
        -t) mode=${mode:-single} ;;
        -p) ((i++)) ;;
        -*) ;;
        *) return 0 ;;
        esac
    done
    [[ -z $cur || $cur == -* ]] || return 0
    local options
    options=$(_kov_unused_options "$cur" "$_kov_tavlin_options" '')
    case $mode in
    batch) options=$(grep -x -- -p <<<"$options") ;;
    single) options=$(grep -vx -- -b <<<"$options") ;;
    esac
    _kov_complete_options "$cur" "$options"
    return 0
}

_tavlin_build() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    case $prev in
    -p | --fcc) _kov_complete_dirs "$cur"; return 0 ;;
    --csv | --show) _kov_complete_files "$cur"; return 0 ;;
    esac
    [[ -z $cur || $cur == -* ]] &&
        _kov_complete_options "$cur" \
            "$(_kov_unused_options "$cur" "$_kov_tavlin_build_options" '--csv --fcc')"
    return 0
}

# True when name $1 begins with $2; in any case when $3 is set.
_kov_begins_with() {
    if [[ $3 ]]; then [[ ${1,,} == "${2,,}"* ]]; else [[ $1 == "$2"* ]]; fi
}

# The help files (*.hlp in any case) and directories in the directory that
# $1 names up to its last slash (else the current one) whose names begin
# with the rest of $1; with $2 set, begin with it in any case. A bare name
# also lists the help files of the directory KOVHELP names, where kovhelp
# looks for a file that is not in the current directory.
_kov_help_candidates() {
    local cur=$1 nocase=$2 dir= base=$1 path name restore
    if [[ $cur == */* ]]; then
        dir=${cur%/*}/
        base=${cur##*/}
    fi
    restore=$(shopt -p nullglob dotglob)
    shopt -s nullglob
    [[ $base == .* ]] && shopt -s dotglob
    for path in "${dir:-./}"*; do
        name=${path##*/}
        _kov_begins_with "$name" "$base" "$nocase" || continue
        [[ -d $path || ${name,,} == *.hlp ]] && printf '%s\n' "$dir$name"
    done
    if [[ -z $dir && -n $KOVHELP && -d $KOVHELP ]]; then
        for path in "$KOVHELP"/*; do
            name=${path##*/}
            _kov_begins_with "$name" "$base" "$nocase" || continue
            [[ -f $path && ${name,,} == *.hlp ]] && printf '%s\n' "$name"
        done
    fi
    eval "$restore"
}

_kovhelp() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    case $COMP_CWORD in
    1)
        # kovhelp opens a name in any case, so when no name begins with the
        # text as typed, those that begin with it in another case are offered.
        local -a found
        mapfile -t found < <(_kov_help_candidates "$cur" | LC_ALL=C sort -u)
        ((${#found[@]})) || mapfile -t found < <(_kov_help_candidates "$cur" 1 | LC_ALL=C sort -u)
        _kov_filenames
        COMPREPLY=("${found[@]}")
        ;;
    2) mapfile -t COMPREPLY < <(compgen -W '0 1' -- "$cur") ;;  # get_mode
    esac
    return 0
}

complete -F _kovhelp kovhelp
complete -F _tavlin tavlin
complete -F _tavlin_build tavlin-build
