#pragma once

int extra();
