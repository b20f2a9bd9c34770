#include "apps/common/bas_result.h"

#include <utility>

#include "render/bas_picture.h"
#include "render/preview.h"
#include "render/read_error.h"

namespace smith {
namespace {

bas::bas_length percent(double value) {
    return {value, true};
}

// The comment on the preview's stage, the player's 640 by 360 scaled down to
// it; an empty picture when the text cannot be painted (the panel then shows
// the bare stage, and the size and buttons still work).
platform::RgbaPicture preview_of(const std::string& text, double seconds) {
    render::view_options view;
    view.size = {platform::bas_preview_width, platform::bas_preview_height};
    view.scale = double(platform::bas_preview_width) / render::bas_stage_width;
    view.time = seconds;
    try {
        const render::image picture = render::render_bas(render::read_bas(text), view);
        const auto pixels = picture.pixels();
        return {picture.width(), picture.height(), {pixels.begin(), pixels.end()}};
    } catch (const render::read_error&) {
        return {};
    }
}

}  // namespace

bas::bas_placement placed_by(const platform::BasSettings& settings, bas::bas_placement base) {
    if (!settings.by_default) {
        base.x = percent(settings.x);
        base.y = percent(settings.y);
        base.width = percent(settings.width);
    }
    if (settings.fade_in > 0 || settings.fade_out > 0 || settings.start > 0) {
        bas::bas_animation& animation = base.animation.emplace();
        animation.start = settings.start;
        animation.fade_in = settings.fade_in;
        animation.fade_out = settings.fade_out;
    }
    return base;
}

platform::BasResult bas_result(std::string path, std::string text, std::string not_converted,
                               const platform::BasSettings& settings) {
    platform::RgbaPicture preview = preview_of(text, settings.start + settings.fade_in);
    return {std::move(path), std::move(text), std::move(not_converted), std::move(preview)};
}

}  // namespace smith
