// A drawing whose gradients sit at fractional coordinates: read in a locale
// that writes decimals with a comma, "10.5" must still be 10.5, not 10.
#pragma once

namespace test_drawings {

inline const char* const kFractionalGradients =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\">"
    "<linearGradient id=\"l\" gradientUnits=\"userSpaceOnUse\" x1=\"10.5\" y1=\"0.25\" "
    "x2=\"90.75\" y2=\"4.5\"><stop offset=\"0\" stop-color=\"red\"/>"
    "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
    "<radialGradient id=\"r\" gradientUnits=\"userSpaceOnUse\" cx=\"50.5\" cy=\"40.5\" "
    "r=\"30.25\" fx=\"45.5\" fy=\"35.75\"><stop offset=\"0\" stop-color=\"white\"/>"
    "<stop offset=\"1\" stop-color=\"green\"/></radialGradient>"
    "<path d=\"M0 0 L100 0 L50 80 Z\" fill=\"url(#l)\"/>"
    "<path d=\"M10 10 L90 10\" fill=\"none\" stroke=\"url(#r)\" stroke-width=\"2.5\"/>"
    "</svg>";

}  // namespace test_drawings
