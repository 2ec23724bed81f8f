# Sourced by the benchmark scripts: the figures of repeated runs and the rows of
# ./bench.sh's table, which it gathers from stdout as
#   ROW|figure|value|comparison|ratio|target

# field <name> <output of "name value" lines>
field() { awk -v k="$1" '$1 == k { print $2 }' <<<"$2"; }

# stats <file of numbers>: "min median max"
stats() {
    sort -g "$1" | awk '{ a[NR] = $1 } END {
        if (NR == 0) { print "nan nan nan"; exit }
        m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
        printf "%g %g %g\n", a[1], m, a[NR] }'
}

# ratios <a file> <b file> <out>: b[i] / a[i] line by line.
ratios() { paste "$1" "$2" | awk '$1 > 0 { printf "%.4f\n", $2 / $1 }' >"$3"; }

median_of() { stats "$1" | awk '{ print $2 }'; }

# row <figure> <value> <comparison> <ratio> <target>
row() { printf 'ROW|%s|%s|%s|%s|%s\n' "$@"; }
