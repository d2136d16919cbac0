#include "compute/about_lines.h"

#include "version.h"

std::vector<std::string> AboutLines()
{
    return {
        " Название: Kelvora - программа для изучения работы модернизированного генератора Ван-дер-Поля",
        " Операционная система: Windows",
        " ",
        std::string(" Версия: ") + kelvoraVersion,
        " Сайт: https://kelvora.example.org/",
    };
}
