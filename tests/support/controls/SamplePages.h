#pragma once

#include <QString>

namespace norvel {

/// A station timetable from 5 o'clock on, each departure a link "http://link.invalid/HH_MM".
inline QString SampleTimetablePage(int hours, int departuresPerHour) {
    QString page = "<html><head><style>div.tm { float: left; width: 34px; padding: 2px; text-align: center }"
                   "a { text-decoration: none }</style></head><body>"
                   "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
    for (int hour = 5; hour < 5 + hours; ++hour) {
        page += QString("<tr><td width=\"30\"><A NAME=\"#%1_00\"></A>%1時</td><td>\r\n").arg(hour, 2, 10, QChar('0'));
        for (int n = 0; n < departuresPerHour; ++n)
            page += QString("<div class=\"tm\" nowrap><A HREF=\"http://link.invalid/%1_%2\"><font color=\"#003399\">"
                            "<SPAN>快速<br>%2</SPAN></font></A></div>\r\n")
                        .arg(hour, 2, 10, QChar('0'))
                        .arg(n * 2, 2, 10, QChar('0'));
        page += "</td></tr>\r\n";
    }
    return page + "</table></body></html>";
}

} // namespace norvel
