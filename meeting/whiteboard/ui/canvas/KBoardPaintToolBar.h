// The narrow tool palette at the left of every board: the current tool (paint mode), pen
// and text colours, line type and width, the fill alpha of solid shapes, the font of new
// text, and each tool's cursor. It sends nothing: the board connects its groups and
// controls, and the page scene and items read its state when they need it.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QMenu;
class QToolButton;

// The value of the checked tool's "ModeType".
enum PaintMode {
    MODE_SELECT = 0,
    MODE_INDICATOR = 1,
    MODE_PENCIL = 2,
    MODE_PEN = 3,
    MODE_LINE = 4,
    MODE_ARROW = 5,
    MODE_DOUBLE_ARROW = 6,
    MODE_TEXT = 7,
    MODE_PICTURE = 8,
    MODE_SCREENSHOT = 9,
    MODE_SOLID_RECT = 10,
    MODE_HOLLOW_RECT = 11,
    MODE_SOLID_ROUNDRECT = 12,
    MODE_HOLLOW_ROUNDRECT = 13,
    MODE_SOLID_ELLIPSE = 14,
    MODE_HOLLOW_ELLIPSE = 15,
    MODE_ERASER = 16,
    MODE_HIGHLIGHTER = 18,
    MODE_COUNT = 19,
};

class KBoardPaintToolBar : public QWidget {
    Q_OBJECT
  public:
    // The named widgets of the bar, which the board and the items use.
    struct Form {
        QFrame* wb_barTitle = nullptr;
        QToolButton* wb_closeBar = nullptr;
        QFrame* frame_edits = nullptr;
        QFrame* frame_shapes = nullptr;
        QFrame* frame_colors = nullptr;
        QFrame* frame_set = nullptr;
        QToolButton* tb_sel = nullptr;
        QToolButton* tb_cutScreen = nullptr;
        QToolButton* tb_erase = nullptr;
        QToolButton* tb_addPic = nullptr;
        QToolButton* tb_handPen = nullptr;
        QToolButton* tb_line = nullptr;
        QToolButton* tb_nitepen = nullptr;
        QToolButton* tb_lineArrow = nullptr;
        QToolButton* tb_lineArrow2 = nullptr;
        QToolButton* tb_rect = nullptr;
        QToolButton* tb_rect2 = nullptr;
        QToolButton* tb_rrect = nullptr;
        QToolButton* tb_rrect2 = nullptr;
        QToolButton* tb_elli = nullptr;
        QToolButton* tb_elli2 = nullptr;
        QToolButton* tb_text = nullptr;
        QToolButton* tb_penType = nullptr;
        QToolButton* tb_penWidth = nullptr;
        QToolButton* wb_blue = nullptr;
        QToolButton* wb_darkRed = nullptr;
        QToolButton* wb_red = nullptr;
        QToolButton* wb_green = nullptr;
        QToolButton* wb_darkGray = nullptr;
        QToolButton* wb_cyan = nullptr;
        QToolButton* wb_magenta = nullptr;
        QToolButton* wb_darkYellow = nullptr;
        QToolButton* wb_black = nullptr;
        QToolButton* wb_darkGreen = nullptr;
        QComboBox* wbt_size = nullptr;
        QComboBox* wbt_font = nullptr;
        QToolButton* wbt_bold = nullptr;
        QToolButton* wbt_underline = nullptr;
        QToolButton* wbt_italic = nullptr;
    };

    explicit KBoardPaintToolBar(QWidget* parent);

    int currentMode() const;
    // Mode 16 takes the eraser cursor subIndex (0 plain, 1 over an element).
    QCursor toolCursor(int mode, int subIndex) const;
    QColor penColor() const { return m_penColor; }
    QColor textColor() const { return m_textColor; }
    int lineType() const;
    float lineWidth() const;
    int fillAlpha() const { return m_fillAlpha; }
    QFont currentFont() const;
    // The size entry as a number; 0 when there is none.
    int fontSize() const;
    bool isBold() const;
    bool isItalic() const;
    bool isUnderline() const;

    void setFillAlpha(int alpha) { m_fillAlpha = alpha; }
    // Checks the colour button holding exactly that colour; the stored colours stay.
    void setColor(const QColor& color);
    // The line pop-ups do not follow the selection.
    void setLineType(int) {}
    void setLineWidth(float) {}
    void setFontFamily(const QString& family);
    void setFontSize(int size);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    // Set while a text element holds the keyboard focus: colour clicks then change the
    // text colour.
    void setTextColorMode(bool on);
    void syncColorButtons();

    Form form;
    QButtonGroup* colorBtns = nullptr;
    QButtonGroup* shapeBtns = nullptr;
    QMenu* lineTypeMenu = nullptr;
    QButtonGroup* lineTypeBtns = nullptr;
    QMenu* lineWidthMenu = nullptr;
    QButtonGroup* lineWiBtns = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private slots:
    void onColorBtnsClicked(QAbstractButton* btn);
    void onLineTypeBtnsClicked(QAbstractButton* btn);
    void onLineWiBtnsClicked(QAbstractButton* btn);
    void onTBtextClicked(bool checked);

  private:
    void buildForm();
    void buildLineMenus();
    void checkColorButton(const QColor& color);

    int m_fillAlpha = 200;
    QCursor m_modeCursors[MODE_COUNT];
    QCursor m_eraserCursors[2];
    QColor m_textColor = Qt::blue;
    QColor m_penColor = Qt::blue;
    bool m_textColorMode = false;
};
