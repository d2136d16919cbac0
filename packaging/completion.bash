# Completes the long options that the tool's --help lists, and file names.
complete -F _longopt @TOOL@
