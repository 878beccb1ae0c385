/*
 * Loads a metafile once, in the constructor, and replays it into the target rectangle on demand.
 * For a record-by-record play, a callback puts the records to playRecord, which answers whether
 * each is drawn.
 */
#include "forms/window/EmfControl.h"

CEmfControl::CEmfControl(const RWCString& fileName)
{
    if (picture_.load(fileName)) {
        header_ = picture_.headerBytes();
        widthMm_ = picture_.widthMm();
        heightMm_ = picture_.heightMm();
    }
}

CEmfControl::~CEmfControl() = default;

bool CEmfControl::play(bool recordByRecord)
{
    // Reset before the checks, so that a refused play does not leave the previous play's counts
    // behind.
    stats_ = kit::EmfPlayStats{};
    if (!display_ || !picture_.isValid())
        return false;
    if (!recordByRecord)
        return picture_.play(*display_, target_, &stats_);
    return picture_.play(*display_, target_, [this](const kit::EmfRecord& r) { return playRecord(r); }, &stats_);
}

bool CEmfControl::playRecord(const kit::EmfRecord& record) const
{
    if (playEverything_)
        return true;
    if (record.type == kit::emr::SetBkColor)
        return false;
    // EMR_CREATEBRUSHINDIRECT: handle index, then the logical brush (style, colour, hatch).
    if (record.type == kit::emr::CreateBrushIndirect && record.u32(16) != 0)
        return false;
    return true;
}
