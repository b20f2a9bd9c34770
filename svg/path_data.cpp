// parse_path: SVG path data into vertex operations of the store.
#include <agg_basics.h>

#include <cctype>

#include "svg/exception.h"
#include "svg/path_store.h"
#include "svg/path_tokenizer.h"

namespace smith::svg {

void path_store::parse_path(path_tokenizer& tok) {
    char prev = 0;
    while (tok.next()) {
        const char cmd = tok.last_command();
        const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        double a[7];
        a[0] = tok.last_number();
        // Further arguments, read in order (the first is the token's own number).
        auto args = [&](int n) {
            for (int i = 1; i < n; ++i) a[i] = tok.next(cmd);
        };
        switch (cmd) {
            case 'M':
            case 'm':
                args(2);
                // A repeated move (implicit or explicit) draws a line, as for
                // the coordinate pairs that follow a move.
                if (prev == cmd)
                    line_to(a[0], a[1], rel);
                else
                    move_to(a[0], a[1], rel);
                break;
            case 'L':
            case 'l':
                args(2);
                line_to(a[0], a[1], rel);
                break;
            case 'H':
            case 'h':
                hline_to(a[0], rel);
                break;
            case 'V':
            case 'v':
                vline_to(a[0], rel);
                break;
            case 'C':
            case 'c':
                args(6);
                curve4(a[0], a[1], a[2], a[3], a[4], a[5], rel);
                break;
            case 'S':
            case 's':
                args(4);
                curve4(a[0], a[1], a[2], a[3], rel);
                break;
            case 'Q':
            case 'q':
                args(4);
                curve3(a[0], a[1], a[2], a[3], rel);
                break;
            case 'T':
            case 't':
                args(2);
                curve3(a[0], a[1], rel);
                break;
            case 'A':
            case 'a':
                args(7);
                if (rel) storage_.rel_to_abs(&a[5], &a[6]);
                arc_to(a[0], a[1], a[2] / 180.0 * agg::pi, a[3] != 0, a[4] != 0, a[5], a[6]);
                break;
            case 'Z':
            case 'z': {
                // The close leaves a move_to at the last vertex, from which
                // relative commands continue.
                double x = 0, y = 0;
                storage_.last_vertex(&x, &y);
                close_subpath();
                move_to(x, y);
                break;
            }
            default:
                throw exception("parse_path: Invalid Command %c", cmd);
        }
        prev = cmd;
    }
}

}  // namespace smith::svg
