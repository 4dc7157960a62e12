#pragma once

#include <QPixmap>
#include <QPushButton>

namespace kitvane {

// A push button whose face is a picture: the picture at its natural size, centred and cut to the
// button, a raised edge (sunken while pressed) and the caption on top. Without a picture the
// face is the plain button colour.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(QPixmap face, QWidget* parent = nullptr);

    const QPixmap& face() const { return face_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap face_;
};

}  // namespace kitvane
