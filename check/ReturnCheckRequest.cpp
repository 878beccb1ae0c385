#include "check/ReturnCheckRequest.h"

#include "check/INFO.h"
#include "core/Settings.h"
#include "forms/model/Catalogue.h"
#include "forms/model/FormNumbers.h"

namespace {

constexpr int kMainSeries = 1;
constexpr int kRemarkSeries = 10;

} // namespace

void renumberMainFormLast(CForm2Dlist& list)
{
    CFormInstance* main = nullptr;
    int highestOther = 0;
    for (CFormInstance* f : list.instances) {
        if (f->series != kMainSeries)
            continue;
        if (isSeriesMainForm(f->formNo, kMainSeries) && (!main || f->attachmentNo < main->attachmentNo)) {
            if (main && main->attachmentNo > highestOther)
                highestOther = main->attachmentNo;
            main = f;
        } else if (f->attachmentNo > highestOther) {
            highestOther = f->attachmentNo;
        }
    }
    if (!main || main->attachmentNo == highestOther + 1)
        return;
    const int old = main->attachmentNo;
    main->attachmentNo = highestOther + 1;
    // Remarks keep the main series' numbers of the forms they hang under, whatever their series.
    for (CFormInstance* f : list.instances)
        if (f != main && f->parentAttachmentNo == old && (f->series == kMainSeries || f->formNo == form::INFO))
            f->parentAttachmentNo = main->attachmentNo;
    list.invalidateIndex();
}

int returnCheckRequest(MainWindowIface& window, int code)
{
    CSettings* settings = window.getSettings();
    if (settings && settings->getInt(checkrequest::DisabledKey) != 0)
        return 1;
    CForm2Dlist& list = window.getFormList();
    switch (code) {
    case checkrequest::Run: {
        CINFO check(&list, infofield::Page, 1);
        check.deleteRemarks();
        renumberMainFormLast(list);
        check.setFilter(settings ? static_cast<int>(settings->getInt(remarkfilter::SettingKey)) : 0);
        check.runReturnCheck();
        break;
    }
    case checkrequest::FileRemarks:
        for (CFormInstance* f : list.instances)
            if (f->formNo == form::INFO && f->series == kMainSeries)
                f->series = kRemarkSeries;
        list.invalidateIndex();
        renumberMainFormLast(list);
        break;
    case remarkfilter::All:
    case remarkfilter::None:
    case remarkfilter::Errors:
    case remarkfilter::Warnings:
    case remarkfilter::Hints:
        if (settings)
            settings->setInt(remarkfilter::SettingKey, code);
        break;
    case checkrequest::OpenBasicData:
        window.postMessage(mainmsg::Command, remarkcmd::BasicData, 0);
        break;
    default:
        break;
    }
    return 1;
}
