// An older study of an ACB trip unit whose catalogue row has since been revised: it opens with the
// update notice, drawn from the data it stored, and only asks for a listed value once the engineer
// takes the new catalogue data.

#include "devices/acb_trip_unit/form_property_klx.h"
#include "devices/device_test_support.h"
#include "diagram/document.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(AcbTripUnitStudy, AnOlderSettingOpensWithTheUpdateNoticeNotAnError)
{
    TPropertyTestHost lobjHost;
    const TTSNComponentInfo lobjRow = ShippedCatalogueRow(u"KX-16L"_qs);
    lobjHost.marrRows.push_back(lobjRow);
    // The revised row tells why.
    lobjHost.marrRows.back().mstrNotification = u"`Short-time delays above 0.4 s withdrawn.`"_qs;
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(lobjHost, lobjRow);
    {
        TFormPropertyModalDriverScope lobjScope(
            [](TFormProperty& aobjForm) { aobjForm.ButtonOk()->click(); });
        ASSERT_EQ(lobjClass->Append(), cintModalResultOk);
    }
    // As the study was saved under revision 0, whose unit still offered tsd 0.5 s.
    TKVLDataObjectDictionary& u = *lobjHost.Components().GetValue(0)->AsDictionary();
    TKVLDataObjectDictionary& d = *u.GetDictionary(u"Data"_qs);
    d.WriteAsString(u"Revision"_qs, u"0"_qs);
    d.WriteAsString(u"tsd"_qs, d.ReadAsString(u"tsd"_qs) + u",0.5"_qs);
    d.GetDictionary(u"STD"_qs)->GetDictionary(u"tsd"_qs)->WriteAsString(u"0.5"_qs, u"0.46,0.56"_qs);
    u.GetDictionary(u"Properties"_qs)->WriteAsString(u"tsd"_qs, u"0.5"_qs);
    lobjHost.marrPane.clear();

    const QStringList larrNotices = LoadDocumentComponents(lobjHost, lobjHost.Components(),
                                                           [&] { return int(lobjHost.marrPane.size()); });
    EXPECT_TRUE(larrNotices.isEmpty()) << larrNotices.join(u"\n"_qs).toStdString();
    // Drawn with the stored delay: between Isd (6400 A) and Ii (19200 A) the curve runs at 0.5 s.
    EXPECT_NEAR(CurveTimeAt(lobjHost.mobjCoordinates, StoredCurve(u, u"@"_qs, u"Center"_qs), 10000), 0.5,
                1e-3);
    const std::vector<TTSNUpdateListRow> larrUpdates = CheckDocumentUpdates(lobjHost, lobjHost.Components());
    ASSERT_EQ(larrUpdates.size(), 1u);
    EXPECT_EQ(larrUpdates[0].mstrUpdate, lobjHost.MultiLang().LabelText(u"Update.UpdateTypes.Updated"_qs));

    // The dialog shows the notice; taking the new data leaves the delay unlisted until one is chosen.
    lobjHost.mblnAnswerYes = true;
    {
        TFormPropertyModalDriverScope lobjScope([](TFormProperty& aobjForm) {
            EXPECT_FALSE(aobjForm.ImageUpdated()->isHidden());
            aobjForm.ButtonUpdateClick();
            aobjForm.ButtonCancel()->click();
        });
        lobjClass->Modify(u);
    }
    EXPECT_EQ(u.Find(u"Data.Revision"_qs)->GetAsString(), QString::number(lobjRow.mintRevision));
    TFormPropertyModalDriverScope lobjScope([](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyTripUnit_KLX&>(aobjForm);
        EXPECT_EQ(f.Combo(u"ComboBoxtsd"_qs)->currentIndex(), -1);
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxtsd"_qs, u"0.3"_qs));
        f.ButtonOk()->click();
    });
    EXPECT_EQ(lobjClass->Modify(u), cintModalResultOk);
    EXPECT_EQ(u.Find(u"Properties.tsd"_qs)->AsString(), u"0.3");
}
