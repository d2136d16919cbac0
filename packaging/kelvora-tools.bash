# bash completion for kelvora-batch, kelvora-sweep and kelvora-continue, installed under each
# tool's name: the options, and each option's values where there is a choice
# (input names, files); numbers and counts are typed.
_kelvora_tool()
{
    local cur prev words cword
    _init_completion -s || return

    local options files typed
    case $1 in
        kelvora-batch)
            options='--x0 --y0 --h --k --a1 --a2 --a3 --details --separator
                     --time-plot --phase-plot --series --help --version'
            files='--time-plot|--phase-plot|--series'
            typed='--x0|--y0|--h|--k|--a1|--a2|--a3|--separator'
            ;;
        kelvora-sweep)
            options='--x0 --y0 --a1 --a2 --a3 --vary --steps-per-period
                     --transient-periods --periods --lyapunov --follow --threads --points
                     --runs --png --with-branches --picture --plot --colour --resume --restart --separator
                     --config --help --version'
            files='--points|--runs|--png|--with-branches|--config'
            typed='--x0|--y0|--a1|--a2|--a3|--steps-per-period|--transient-periods|--periods|--threads|--separator'
            case $prev in
                --colour)
                    COMPREPLY=($(compgen -W 'ratio period' -- "$cur"))
                    return
                    ;;
                --picture)
                    COMPREPLY=($(compgen -W 'orbit staircase map' -- "$cur"))
                    return
                    ;;
                --plot)
                    COMPREPLY=($(compgen -W 'x y' -- "$cur"))
                    return
                    ;;
            esac
            # --vary NAME FROM TO N: the name is offered, the rest typed.
            local i
            for ((i = cword - 1; i > 0 && i >= cword - 4; i--)); do
                if [[ ${words[i]} == --vary ]]; then
                    ((cword - i == 1)) && COMPREPLY=($(compgen -W 'x0 y0 a1 a2 a3' -- "$cur"))
                    return
                fi
            done
            ;;
        kelvora-continue)
            options='--x0 --y0 --a1 --a2 --a3 --steps-per-period --transient-periods
                     --period --starts --along --branch --bifurcations --png --doublings --switch --kind --second --curve
                     --separator --help --version'
            files='--branch|--bifurcations|--png|--curve'
            typed='--x0|--y0|--a1|--a2|--a3|--steps-per-period|--transient-periods|--period|--starts|--doublings|--separator'
            # --along NAME TO and --second NAME FROM TO: the name is
            # offered, the values typed.
            if [[ $prev == @(--along|--second) ]]; then
                COMPREPLY=($(compgen -W 'a1 a2 a3' -- "$cur"))
                return
            fi
            if [[ $prev == --kind ]]; then
                COMPREPLY=($(compgen -W 'fold doubling pitchfork' -- "$cur"))
                return
            fi
            ((cword >= 3)) && [[ ${words[cword - 2]} == @(--along|--second) ]] && return
            ((cword >= 4)) && [[ ${words[cword - 3]} == --second ]] && return
            ;;
        *)
            return
            ;;
    esac

    if [[ -n $files && $prev == @($files) ]]; then
        _filedir
        return
    fi
    [[ $prev == @($typed) ]] && return
    # The continuation's command comes first.
    if [[ $1 == kelvora-continue ]] && ((cword == 1)) && [[ $cur != -* ]]; then
        COMPREPLY=($(compgen -W 'orbit branch curve' -- "$cur"))
        return
    fi
    # The tools take no words of their own: options only.
    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _kelvora_tool kelvora-batch kelvora-sweep kelvora-continue
